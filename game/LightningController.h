#pragma once
#include "engine/core/Asset.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

class HeroController;

// A hero's chain lightning: on 45% of the hero's hits, once the hero has the upgrade, it casts a bolt that
// leaps from enemy to enemy. Lives on the hero template, idle until the first upgrade.
class LightningController : public engine::Component {
public:
    static constexpr int jumpcountoffset = 2;  // a bolt strikes the track level + 2 times at most

    float cooldowntime = 4.0f;  // [s] copied into elapsedTime by the first upgrade; firing ignores it
    float elapsedTime = 0.0f;
    engine::Ref<HeroController> hero;
    engine::PrefabRef lightning;  // the bolt; carries a LightningJumper
    float jumpRadius = 0.0f;      // [m] copied from the bolt on the first frame; firing ignores it

    template <class V>
    void Fields(V& v) {
        v("cooldowntime", cooldowntime);
        v("lightning", lightning);
    }

    // The first call takes the hero; later calls do nothing.
    void startjumping(HeroController& attacker);
    // Each time the shooter's attack deals its damage.
    void ShootLightning(HeroController& shooter);

    void Start() override;
};
