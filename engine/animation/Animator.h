#pragma once
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"

namespace engine {

// Animation parameters and the procedural looks behind them. Triggers "spawn", "attack" and "death";
// floats "speed" (walk bob), "variation" (which swing) and "attackSpeed" (how fast it swings).
// Moves only `model`, a child of the unit, so the unit's own placement and facing stay untouched.
class Animator : public Component {
public:
    Ref<Transform> model;
    float walkBobHeight = 0.12f;
    float walkCyclePerMetre = 0.9f;  // bob cycles per metre walked
    float swingDegrees = 40.0f;
    float attackDuration = 0.5f;  // at attackSpeed 1
    float spawnDuration = 0.35f;
    float deathDuration = 0.7f;
    template <class V>
    void Fields(V& v) {
        v("model", model);
        v("walkBobHeight", walkBobHeight);
        v("walkCyclePerMetre", walkCyclePerMetre);
        v("swingDegrees", swingDegrees);
        v("attackDuration", attackDuration);
        v("spawnDuration", spawnDuration);
        v("deathDuration", deathDuration);
    }

    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name) { TakeTrigger(name); }
    void SetFloat(const std::string& name, float value);
    float GetFloat(const std::string& name) const;
    int TriggerCount(const std::string& name) const;  // how often it was fired since waking
    bool isDead() const { return dead_; }

    void Awake() override;
    void Update() override;
    void LateUpdate() override;

private:
    bool TakeTrigger(std::string_view name);
    // A handful of names each, set every frame: flat lists, which keep their room once grown.
    std::vector<std::pair<std::string, float>> floats_;
    std::vector<std::string> triggers_;
    std::map<std::string, int> fired_;
    Vector3 basePosition_;
    Quaternion baseRotation_;
    Vector3 baseScale_ = Vector3::one();
    float spawnT_ = -1, attackT_ = -1, deathT_ = -1, bobPhase_ = 0;
    int swing_ = 0;
    bool dead_ = false;
};

}  // namespace engine
