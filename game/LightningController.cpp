/*
 * Decides whether a hero's hit casts chain lightning and launches the bolt. ShootLightning works
 * from the shooter passed in and does not need startjumping to have run; once launched, the bolt's
 * LightningJumper carries on alone.
 */
#include "game/LightningController.h"

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "game/LightningJumper.h"
#include "game/units/controllers/HeroController.h"

ENGINE_COMPONENT(LightningController);

namespace {
constexpr float kMissBelow = 0.55f;  // a bolt comes on 45% of the hits
}

void LightningController::Start() {
    if (lightning)
        if (auto* jumper = lightning->GetComponent<LightningJumper>()) jumpRadius = jumper->jumpradius;
}

void LightningController::startjumping(HeroController& attacker) {
    if (hero) return;
    hero = &attacker;
    elapsedTime = cooldowntime;
}

void LightningController::ShootLightning(HeroController& shooter) {
    const UpgradeTrack* track = shooter.GetTrackOfUpgrade(UpgradeType::ChainLightning);
    // A hero without the track counts as level 0 and casts nothing.
    int level = track ? track->level : 0;
    if (level <= 0) return;
    if (engine::Random::Range(0.0f, 1.0f) < kMissBelow) return;
    if (!lightning) return;
    engine::GameObject* bolt =
        engine::Instantiate(*lightning.get(), transform().position(), transform().rotation());
    // The track level sets the length of the chain: level 1 gives 1 + 2 = 3 strikes at most.
    if (auto* jumper = bolt->GetComponent<LightningJumper>())
        jumper->startjump(shooter, level + jumpcountoffset);
}
