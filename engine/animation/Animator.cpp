/*
 * Turns named triggers and floats into timers, and the timers into a position, rotation and scale
 * for one model transform. Setters only store parameters; Update takes up the waiting triggers and
 * advances the timers, then LateUpdate copies what a pose needs into kept_. Apply builds the pose
 * from that copy and the rest pose Awake recorded, either at once or when PoseModel is called
 * later. OnDisable puts that rest pose back.
 */
#include "engine/animation/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Fields.h"
#include "engine/core/Time.h"
#include "engine/render/RenderService.h"

ENGINE_COMPONENT(engine::Animator);

namespace engine {

void Animator::State::Clear() {
    floats.clear();
    triggers.clear();
    spawnT = attackT = deathT = -1;
    bobPhase = 0;
    swing = 0;
    dead = false;
}

// The list holds a name once, so "attack" fired twice before an Update plays one swing, while
// TriggerCount goes up by 2.
void Animator::SetTrigger(const std::string& name) {
    auto& t = state_.triggers;
    auto it = std::lower_bound(t.begin(), t.end(), name);
    if (it == t.end() || *it != name) t.insert(it, name);
    ++fired_[name];
}

bool Animator::TakeTrigger(std::string_view name) {
    auto& t = state_.triggers;
    auto it = std::lower_bound(t.begin(), t.end(), name);
    if (it == t.end() || *it != name) return false;
    t.erase(it);
    return true;
}

void Animator::SetFloat(std::string_view name, float value) {
    auto& f = state_.floats;
    // Set every frame, and nearly always already there: a plain look first (names differ in length).
    for (auto& [key, v] : f)
        if (key == name) {
            v = value;
            return;
        }
    auto it = std::lower_bound(f.begin(), f.end(), name,
                               [](const auto& e, std::string_view n) { return e.first < n; });
    f.emplace(it, std::string(name), value);
    // An insertion shifts the entries after it, so the stored index has to be found again. With
    // "speed" at 0, adding "attackSpeed" moves it to 1.
    speedAt_ = -1;
    for (size_t i = 0; i < f.size(); ++i)
        if (f[i].first == "speed") speedAt_ = static_cast<int>(i);
}

float Animator::GetFloat(std::string_view name) const {
    for (const auto& [key, v] : state_.floats)
        if (key == name) return v;
    return 0.0f;
}

int Animator::TriggerCount(const std::string& name) const {
    auto it = fired_.find(name);
    return it == fired_.end() ? 0 : it->second;
}

void Animator::Awake() {
    // Without a model the first child is the model; the unit's own transform is never posed.
    if (!model && transform().childCount() > 0) model = transform().GetChild(0);
    if (!model) return;
    basePosition_ = model->localPosition();
    baseRotation_ = model->localRotation();
    baseScale_ = model->localScale();
}

void Animator::Update() {
    State& s = state_;
    // Most frames fire nothing.
    if (!s.triggers.empty()) {
        // Order decides ties: spawn and death fired in one frame leave the unit dead. An attack
        // fired on a dead unit is still taken off the list, so it can't go off after a later
        // spawn.
        if (TakeTrigger("spawn")) {
            s.spawnT = 0;
            s.deathT = -1;
            s.dead = false;
        }
        if (TakeTrigger("death")) {
            s.deathT = 0;
            s.dead = true;
            s.attackT = -1;
        }
        if (TakeTrigger("attack") && !s.dead) {
            s.attackT = 0;
            s.swing = static_cast<int>(GetFloat("variation"));
        }
    }
    float dt = Time::deltaTime();
    if (s.spawnT >= 0) s.spawnT += dt;
    if (s.deathT >= 0) s.deathT += dt;
    if (s.attackT >= 0) {
        float speed = GetFloat("attackSpeed");
        // Speed scales the clock, not the duration: at attackSpeed 2 a swing of 0.5 s ends after
        // 0.25 s. An unset attackSpeed reads 0 and counts as 1.
        s.attackT += dt * (speed > 0 ? speed : 1.0f);
        if (s.attackT >= attackDuration) s.attackT = -1;
    }
    if (!s.dead) s.bobPhase += Speed() * dt * walkCyclePerMetre;
}

void Animator::OnDisable() {
    state_.Clear();
    // The index must go with the list, or Speed() would read past the end of an empty one.
    // Dropping the kept pose stops a later PoseModel from undoing the rest pose set below.
    speedAt_ = -1;
    poseKept_ = false;
    if (Transform* m = model.get()) {
        m->SetLocalPosition(basePosition_);
        m->SetLocalRotation(baseRotation_);
        m->SetLocalScale(baseScale_);
    }
}

void Animator::LateUpdate() {
    if (!model) return;
    const State& s = state_;
    kept_ = {s.spawnT, s.attackT, s.deathT, s.bobPhase, Speed(), s.swing, s.dead};
    poseKept_ = true;
    if (RenderService::Current().animatesVisuals()) PoseModel();
}

void Animator::PoseModel() {
    if (!poseKept_) return;
    poseKept_ = false;
    if (Transform* m = model.get()) Apply(*m, kept_);
}

void Animator::Apply(Transform& m, const Pose& s) const {
    Vector3 pos = basePosition_;
    Quaternion rot = baseRotation_;
    float scale = 1.0f;
    if (s.spawnT >= 0 && s.spawnT < spawnDuration) {
        // A short overshoot reads as a pop.
        float t = s.spawnT / spawnDuration;
        // Grows from 0.05 to 1.12 over the first 70% of the time, then settles to 1. With
        // spawnDuration 0.35 the peak comes at 0.245 s.
        scale = t < 0.7f ? Mathf::Lerp(0.05f, 1.12f, t / 0.7f) : Mathf::Lerp(1.12f, 1.0f, (t - 0.7f) / 0.3f);
    }
    if (!s.dead) {
        float amount = Mathf::Clamp01(s.speed / 3.0f);
        // One unit of bobPhase is half a sine wave. The absolute value makes each half a hop,
        // while the signed value tilts the body to alternate sides.
        const float wave = std::sin(s.bobPhase * Mathf::PI);
        pos.y += std::fabs(wave) * walkBobHeight * amount;
        rot = rot * Quaternion::Euler(0, 0, wave * 4.0f * amount);
    }
    if (s.attackT >= 0) {
        float t = s.attackT / attackDuration;
        // Half a sine wave: no turn at the start, swingDegrees at the middle and none again at the
        // end, so the swing joins the other motion without a jump.
        float swing = std::sin(t * Mathf::PI) * swingDegrees;
        switch (s.swing % 3) {
            case 0:
                rot = rot * Quaternion::Euler(swing, 0, 0);
                break;  // lunge forward
            case 1:
                rot = rot * Quaternion::Euler(0, swing, 0);
                break;  // sideways slash
            default:
                rot = rot * Quaternion::Euler(-swing * 0.6f, 0, swing * 0.4f);
                break;  // overhead
        }
    }
    if (s.deathT >= 0) {
        float t = Mathf::Clamp01(s.deathT / deathDuration);
        // Falls fast, then slows: halfway through, ease is 1 - 0.5 * 0.5 = 0.75. The clamp above
        // holds it at 1 afterwards, so a dead unit stays down.
        float ease = 1 - (1 - t) * (1 - t);
        rot = rot * Quaternion::Euler(-85.0f * ease, 0, 0);
        pos.y -= 0.4f * ease;
    }
    m.SetLocalPosition(pos);
    m.SetLocalRotation(rot);
    m.SetLocalScale(baseScale_ * scale);
}

}  // namespace engine
