#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/Rect.h"

namespace engine {
class Camera;
}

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
    // Keeps the bar facing the camera, just above the unit's model on screen and, while the unit is
    // on screen, inside it.
    void LateUpdate() override;

private:
    void LoadBar();
    void MeasureModel(const UnitController& owner);
    engine::Vector3 BarPosition(const engine::Camera& camera, engine::Vector2 barHalfSize) const;
    // The pixels the model's outline covers, through a unit-space-to-screen matrix; empty when all of
    // it is behind the camera.
    engine::Rect ModelOnScreen(const engine::Matrix4x4& toScreen) const;
    // The corners of the model's parts at rest and the top of its middle, in the unit's own space;
    // empty without a model.
    std::vector<engine::Vector3> outline_;
    engine::Vector3 modelTop_;
};
