#include "game/units/controllers/HealthController.h"

#include <algorithm>

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "game/TeamController.h"
#include "game/core/Platform.h"
#include "game/units/CombatProfile.h"
#include "game/units/controllers/UnitController.h"
#include "zelk/assets/ui/scripts/HPBarChunked.h"

ENGINE_COMPONENT(HealthController);

float HealthController::HPRatio() const {
    if (maxHealth == 0.0f) return 0.0f;
    return std::clamp(_health / maxHealth, 0.0f, 1.0f);
}

float HealthController::autoRegenPerSecond() const {
    UnitController* u = unit.get();
    float ratio = u && u->combatProfile ? u->combatProfile->baseHPRegenRatio : 0.0f;
    return ratio * maxHealth;
}

void HealthController::Init(UnitController& owner) {
    unit = &owner;
    maxHealth = owner.GetTotalHealth(false);
    _health = maxHealth;
    if (ZELK::HPBarChunked* bar = healthBar.get()) {
        TeamController* tc = owner.TeamCon();
        bar->InitializeMaxHP(maxHealth, tc ? tc->hpBarColor : engine::Color::white());
        bar->SetActive(true);
        bar->name = owner.gameObject().name;
        bar->LoadValue(_health, maxHealth);
    }
}

void HealthController::LoadBar() {
    if (ZELK::HPBarChunked* bar = healthBar.get()) bar->LoadValue(_health, maxHealth);
}

void HealthController::TakeDamage(float damage) {
    UnitController* u = unit.get();
    if (!u || !u->isAlive) return;
    lastDamageTime = engine::Time::time();
    _health -= damage;
    if (_health <= 0.0f) {
        if (ZELK::HPBarChunked* bar = healthBar.get()) bar->SetActive(false);
    } else {
        LoadBar();
    }
}

void HealthController::Heal(float healAmount) {
    UnitController* u = unit.get();
    if (!u || !u->isAlive) return;
    _health = std::min(_health + healAmount, maxHealth);
    LoadBar();
}

void HealthController::SetHealth(float value) {
    _health = value;
    LoadBar();
}

void HealthController::UpdateMaxHealth() {
    UnitController* u = unit.get();
    if (!u) return;
    float newMax = u->GetTotalHealth(false);
    _health = newMax - maxHealth + _health;
    maxHealth = newMax;
    LoadBar();
}

void HealthController::Update() {
    UnitController* u = unit.get();
    if (!u || !u->isHero()) return;
    if (engine::Time::time() > lastDamageTime + autoRegenDelay)
        Heal(autoRegenPerSecond() * engine::Time::deltaTime());
}

void HealthController::LateUpdate() {
    if (ZELK::HPBarChunked* bar = healthBar.get())
        bar->transform().SetRotation(platform::MainCameraRotation());
}
