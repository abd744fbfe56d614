#pragma once
#include "engine/core/Asset.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"

class HeroController;
class UnitController;

// A ring of balls circling a hero; every enemy a ball touches takes the hero's full attack damage. The
// ring object is made from the hero's FireballTemplate on the first fire upgrade and lives to the end of
// the match; its balls are pooled copies. The ring needs a kinematic Rigidbody so that the balls' trigger
// contacts reach it.
class Fireballs : public engine::Component {
public:
    int numballs = 3;
    float radius = 2.0f;      // [m, > 0] from the ring's centre
    float rotspeed = 100.0f;  // [degrees/s]
    float height = 0.5f;      // [m] of the centre above the hero's position
    engine::Ref<HeroController> hero;
    engine::PrefabRef balls;       // a BLUE hero's ball
    engine::PrefabRef enemyballs;  // a RED hero's ball

    template <class V>
    void Fields(V& v) {
        v("numballs", numballs);
        v("radius", radius);
        v("rotspeed", rotspeed);
        v("height", height);
        v("balls", balls);
        v("enemyballs", enemyballs);
    }

    // Rebuilds the ring with `number` balls (none when number <= 0) for the hero, and places it at once.
    void Reload(HeroController& flr, int number);

    void Start() override;
    void Update() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnDestroy() override;

private:
    void Place();
    void OnHeroDeath(UnitController* dead);
    void OnHeroRespawn(HeroController* respawned);
    void Unsubscribe();
    engine::Ref<UnitController> subscribedUnit_;
    engine::Ref<HeroController> subscribedHero_;
    engine::Event<UnitController*>::Token deathToken_ = 0;
    engine::Event<HeroController*>::Token respawnToken_ = 0;
};
