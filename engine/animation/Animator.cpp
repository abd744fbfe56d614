#include "engine/animation/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Fields.h"
#include "engine/core/Time.h"

ENGINE_COMPONENT(engine::Animator);

namespace engine {

void Animator::SetTrigger(const std::string& name) {
    if (std::find(triggers_.begin(), triggers_.end(), name) == triggers_.end()) triggers_.push_back(name);
    ++fired_[name];
}

bool Animator::TakeTrigger(std::string_view name) {
    auto it = std::find(triggers_.begin(), triggers_.end(), name);
    if (it == triggers_.end()) return false;
    triggers_.erase(it);
    return true;
}

void Animator::SetFloat(const std::string& name, float value) {
    for (auto& [key, v] : floats_)
        if (key == name) {
            v = value;
            return;
        }
    floats_.emplace_back(name, value);
}

float Animator::GetFloat(const std::string& name) const {
    for (const auto& [key, v] : floats_)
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
    if (TakeTrigger("spawn")) {
        spawnT_ = 0;
        deathT_ = -1;
        dead_ = false;
    }
    if (TakeTrigger("death")) {
        deathT_ = 0;
        dead_ = true;
        attackT_ = -1;
    }
    if (TakeTrigger("attack") && !dead_) {
        attackT_ = 0;
        swing_ = static_cast<int>(GetFloat("variation"));
    }
    float dt = Time::deltaTime();
    if (spawnT_ >= 0) spawnT_ += dt;
    if (deathT_ >= 0) deathT_ += dt;
    if (attackT_ >= 0) {
        float speed = GetFloat("attackSpeed");
        attackT_ += dt * (speed > 0 ? speed : 1.0f);
        if (attackT_ >= attackDuration) attackT_ = -1;
    }
    if (!dead_) bobPhase_ += GetFloat("speed") * dt * walkCyclePerMetre;
}

void Animator::LateUpdate() {
    Transform* m = model.get();
    if (!m) return;
    Vector3 pos = basePosition_;
    Quaternion rot = baseRotation_;
    float scale = 1.0f;
    if (spawnT_ >= 0 && spawnT_ < spawnDuration) {
        // A short overshoot reads as a pop.
        float t = spawnT_ / spawnDuration;
        scale = t < 0.7f ? Mathf::Lerp(0.05f, 1.12f, t / 0.7f) : Mathf::Lerp(1.12f, 1.0f, (t - 0.7f) / 0.3f);
    }
    if (!dead_) {
        float speed = GetFloat("speed");
        float amount = Mathf::Clamp01(speed / 3.0f);
        pos.y += std::fabs(std::sin(bobPhase_ * Mathf::PI)) * walkBobHeight * amount;
        rot = rot * Quaternion::Euler(0, 0, std::sin(bobPhase_ * Mathf::PI) * 4.0f * amount);
    }
    if (attackT_ >= 0) {
        float t = attackT_ / attackDuration;
        float swing = std::sin(t * Mathf::PI) * swingDegrees;
        switch (swing_ % 3) {
            case 0: rot = rot * Quaternion::Euler(swing, 0, 0); break;          // lunge forward
            case 1: rot = rot * Quaternion::Euler(0, swing, 0); break;          // sideways slash
            default: rot = rot * Quaternion::Euler(-swing * 0.6f, 0, swing * 0.4f); break;  // overhead
        }
    }
    if (deathT_ >= 0) {
        float t = Mathf::Clamp01(deathT_ / deathDuration);
        float ease = 1 - (1 - t) * (1 - t);
        rot = rot * Quaternion::Euler(-85.0f * ease, 0, 0);
        pos.y -= 0.4f * ease;
    }
    m->SetLocalPosition(pos);
    m->SetLocalRotation(rot);
    m->SetLocalScale(baseScale_ * scale);
}

}  // namespace engine
