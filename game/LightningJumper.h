#pragma once
#include <vector>

#include "engine/core/Asset.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

class HeroController;
class UnitController;

// One bolt of chain lightning: flies to an enemy, strikes it for a fixed amount, then looks for the next
// one near it until its strikes are spent. Made per cast, destroyed after its last strike or a failed search.
class LightningJumper : public engine::Component {
public:
    static constexpr float kHeroDamage = 20.0f;
    static constexpr float kStructureDamage = 15.0f;
    static constexpr float kUnitDamage = 10.0f;

    engine::Ref<HeroController> attacker;
    engine::Ref<UnitController> target;
    float jumpradius = 5.0f;         // [m] search radius for the next target
    float chasespeed = 30.0f;        // [m/s]
    engine::PrefabRef particle;      // flight effect of a BLUE hero's bolt
    engine::PrefabRef particlenemy;  // flight effect of a RED hero's bolt
    bool first = true;
    std::vector<engine::Ref<UnitController>> hitenemies;  // stays empty: a unit may be struck again later

    template <class V>
    void Fields(V& v) {
        v("jumpradius", jumpradius);
        v("chasespeed", chasespeed);
        v("particle", particle);
        v("particlenemy", particlenemy);
    }

    void startjump(HeroController& hero, int jumpcount);

private:
    void searchenemies(int jumpcount);
    engine::Routine Flight(int jumpcount);
    bool Excluded(UnitController* u) const;
};
