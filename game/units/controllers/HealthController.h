#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace ZELK {
class HPBarChunked;
}

class UnitController;

// A unit's current and maximum health, its health bar, and the regeneration of heroes out of combat.
class HealthController : public engine::Component {
public:
    engine::Ref<ZELK::HPBarChunked> healthBar;
    float maxHealth = 0.0f;
    float autoRegenDelay = 5.0f;
    float _health = 0.0f;
    engine::Ref<UnitController> unit;
    float lastDamageTime = 0.0f;

    template <class V>
    void Fields(V& v) {
        v("healthBar", healthBar);
        v("autoRegenDelay", autoRegenDelay);
    }

    float health() const { return _health; }
    void SetHealthValue(float value) { _health = value; }
    float HPRatio() const;
    float autoRegenPerSecond() const;

    void Init(UnitController& owner);
    void TakeDamage(float damage);
    void Heal(float healAmount);
    void SetHealth(float value);
    void UpdateMaxHealth();
    bool killingblow(float damage) const { return damage >= _health; }

    void Update() override;
    // Keeps the bar facing the camera whichever way the unit turns.
    void LateUpdate() override;

private:
    void LoadBar();
};
