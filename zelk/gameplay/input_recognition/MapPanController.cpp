#include "zelk/gameplay/input_recognition/MapPanController.h"

#include "engine/core/Fields.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "zelk/gameplay/input_recognition/DragReporter.h"
#include "zelk/gameplay/input_recognition/TriggerAreaDetector.h"

namespace ZELK {

namespace {
engine::Vector3 FlatDirection(engine::Vector3 v) {
    v.y = 0;
    return v.magnitude() < 1e-5f ? engine::Vector3::zero() : v / v.magnitude();
}
}  // namespace

void MapPanController::Start() {
    resolutionMultiplier_ = {900.0f / static_cast<float>(engine::Screen::width()),
                             1800.0f / static_cast<float>(engine::Screen::height())};
    if (DragReporter* reporter = dragReporter.get()) {
        reporter->onDrag_delta.Add(this, &MapPanController::OnDragDelta);
        listening_ = true;
    }
    velocity_ = {};
    if (engine::Transform* target = dragTarget.get()) {
        forward_ = FlatDirection(target->forward());
        right_ = FlatDirection(target->right());
        startHeight_ = target->localPosition().y;
    }
}

void MapPanController::OnDestroy() {
    if (listening_)
        if (DragReporter* reporter = dragReporter.get())
            reporter->onDrag_delta.Remove(this, &MapPanController::OnDragDelta);
}

void MapPanController::OnDragDelta(engine::Vector2 delta) {
    if (!TriggerAreaDetector::pressedOn()) return;
    velocity_.x += delta.x * resolutionMultiplier_.x * dragMult.x;
    velocity_.y += delta.y * resolutionMultiplier_.y * dragMult.y;
    if (velocity_ != engine::Vector2::zero())
        velocity_ = engine::Vector2::ClampMagnitude(velocity_, maxSpeed);
}

void MapPanController::LateUpdate() {
    float dt = engine::Time::deltaTime();
    velocity_ *= 1 - engine::Mathf::Clamp01(dt * 10);
    x_ += velocity_.x * dt;
    y_ += velocity_.y * dt;
    Apply();
}

void MapPanController::Focus(engine::Vector2 position) {
    x_ = position.x;
    y_ = position.y;
    Apply();
}

void MapPanController::Apply() {
    x_ = engine::Mathf::Clamp(x_, -positionRange.x, positionRange.x);
    y_ = engine::Mathf::Clamp(y_, -positionRange.y, positionRange.y);
    if (engine::Transform* target = dragTarget.get()) {
        engine::Vector3 p = forward_ * y_ + right_ * x_;
        p.y = startHeight_;
        target->SetLocalPosition(p);
    }
    onPanApplied.Invoke();
}

}  // namespace ZELK

ENGINE_COMPONENT(ZELK::MapPanController);
