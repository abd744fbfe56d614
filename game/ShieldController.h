#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"

class HeroController;

// A hero's shield: once the hero has the upgrade it is up every (6 - level) s after it last broke, and a
// hit on the shielded hero breaks it and does no damage. Lives on the hero template, idle until then.
class ShieldController : public engine::Component {
public:
    static constexpr float maxCD = 6.0f;

    float elapsedTime = 0.0f;  // [s] since the shield last broke (or since the upgrade)
    engine::Ref<HeroController> hero;
    engine::Ref<engine::GameObject> ShieldViz;  // active exactly while the shield is up
    bool Shielded = false;

    template <class V>
    void Fields(V& v) {
        v("ShieldViz", ShieldViz);
    }

    // [s] maxCD - the level of the hero's Shield track.
    float cooldowntime() const;
    // The first call takes the hero and readies the shield for the next frame; later calls do nothing.
    void startShielding(HeroController& attacker);
    // Takes the shield down and starts its cooldown again.
    void ShieldFromDamage();

    void Update() override;

private:
    void Show(bool up);
};
