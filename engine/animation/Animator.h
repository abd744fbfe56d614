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
// Disabling it forgets every parameter and puts the model back in its rest pose, so a unit that is
// released and taken again starts as a fresh one does.
class Animator : public Component {
public:
    // What the look is doing now; a fresh animator's state is the default one.
    struct State {
        // A handful of names each, set every frame: flat lists sorted by name, which keep their room
        // once grown (a released unit forgets its values, not the room).
        std::vector<std::pair<std::string, float>> floats;
        std::vector<std::string> triggers;             // fired, not yet taken up by an Update
        float spawnT = -1, attackT = -1, deathT = -1;  // seconds into each look; -1: not playing
        float bobPhase = 0;                            // walk cycles so far
        int swing = 0;                                 // which attack swing plays
        bool dead = false;
        bool operator==(const State&) const = default;
        // Back to a fresh animator's state.
        void Clear();
    };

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
    void SetFloat(std::string_view name, float value);
    float GetFloat(std::string_view name) const;
    int TriggerCount(const std::string& name) const;  // how often it was fired since waking
    bool isDead() const { return state_.dead; }
    const State& state() const { return state_; }

    void Awake() override;
    void Update() override;
    // Works out the model's pose. When nothing pictures the game (headless, no screenshot) the pose is
    // only kept, and set on the model when something asks where a part of it is (see PoseModel).
    void LateUpdate() override;
    void OnDisable() override;
    // Sets the model to the pose the last LateUpdate worked out, if it was kept for later; call before
    // reading a placement under the model, such as where a shot leaves the hand.
    void PoseModel();

private:
    // What a pose is made of, as it stood at the LateUpdate that worked it out.
    struct Pose {
        float spawnT = -1, attackT = -1, deathT = -1, bobPhase = 0, speed = 0;
        int swing = 0;
        bool dead = false;
    };
    bool TakeTrigger(std::string_view name);
    void Apply(Transform& m, const Pose& p) const;
    // "speed", read twice a frame, straight from where it sits in the list.
    float Speed() const { return speedAt_ < 0 ? 0.0f : state_.floats[static_cast<size_t>(speedAt_)].second; }
    State state_;
    int speedAt_ = -1;  // index of "speed" in state_.floats, -1 while unset
    Pose kept_;
    bool poseKept_ = false;
    std::map<std::string, int> fired_;
    Vector3 basePosition_;
    Quaternion baseRotation_;
    Vector3 baseScale_ = Vector3::one();
};

}  // namespace engine
