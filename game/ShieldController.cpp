#include "game/ShieldController.h"

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "game/units/controllers/HeroController.h"
#include "game/units/controllers/UnitController.h"

ENGINE_COMPONENT(ShieldController);

float ShieldController::cooldowntime() const {
    HeroController* h = hero.get();
    const UpgradeTrack* track = h ? h->GetTrackOfUpgrade(UpgradeType::Shield) : nullptr;
    return maxCD - static_cast<float>(track ? track->level : 0);
}

void ShieldController::startShielding(HeroController& attacker) {
    if (hero) return;
    hero = &attacker;
    elapsedTime = cooldowntime();
}

void ShieldController::ShieldFromDamage() {
    Show(false);
    elapsedTime = 0.0f;
}

void ShieldController::Show(bool up) {
    Shielded = up;
    if (engine::GameObject* viz = ShieldViz.get()) viz->SetActive(up);
}

void ShieldController::Update() {
    HeroController* h = hero.get();
    if (!h) return;
    UnitController* u = h->unit.get();
    if (elapsedTime >= cooldowntime() && !Shielded && u && u->isAlive) Show(true);
    elapsedTime += engine::Time::deltaTime();
}
