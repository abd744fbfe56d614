#include "zelk/gameplay/manipulation/InteractionPointTracker.h"

#include <algorithm>

#include "engine/core/Application.h"
#include "engine/core/Fields.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "zelk/gameplay/camera/CamKeep.h"
#include "zelk/gameplay/input_recognition/TouchPointToActionPointConverter.h"

namespace ZELK {

namespace {
std::vector<InteractionPointTracker*>& Trackers() {
    static std::vector<InteractionPointTracker*> list;
    return list;
}
const bool kResetRegistered = [] {
    engine::Application::AddResetHook([] { Trackers().clear(); });
    return true;
}();
}  // namespace

const std::vector<InteractionPointTracker*>& InteractionPointTracker::allTrackers() { return Trackers(); }

void InteractionPointTracker::Awake() {
    (void)kResetRegistered;
    active_ = visualRoot && visualRoot->activeSelf();
    Trackers().push_back(this);
    scaleAtWake_ = transform().localScale();
}

void InteractionPointTracker::OnDestroy() { std::erase(Trackers(), this); }

void InteractionPointTracker::ReportWork(bool active, const engine::RaycastHit& hit) {
    for (InteractionPointTracker* t : std::vector<InteractionPointTracker*>(Trackers())) t->Step(active, hit);
}

void InteractionPointTracker::UpdateVisual(bool enable) {
    for (InteractionPointTracker* t : std::vector<InteractionPointTracker*>(Trackers()))
        if (t->active_ != enable) t->Show(enable);
}

void InteractionPointTracker::Step(bool active, const engine::RaycastHit& hit) {
    targetScale_ = scaleAtWake_ * scaleMult;
    engine::Vector3 facing;
    engine::Vector3 up = engine::Vector3::up();
    engine::Camera* cam = CamKeep::isRegistered() ? CamKeep::main() : nullptr;
    if (cam) up = cam->transform().up();
    if (active) {
        targetPosition_ = hit.point;
        facing = -hit.normal;
    } else if (cam) {
        engine::Vector2 point = TouchPointToActionPointConverter::targetMousePos;
        targetPosition_ = cam->ScreenToWorldPoint(engine::Vector3(point.x, point.y, idleDistance));
        facing = targetPosition_ - cam->transform().position();
    } else {
        facing = transform().forward();
    }
    if (facing.sqrMagnitude() > 1e-10f) targetRotation_ = engine::Quaternion::LookRotation(facing, up);
    float dt = engine::Time::deltaTime();
    float k = engine::Mathf::Clamp01(lerpRate * dt);
    engine::Transform& t = transform();
    t.SetLocalScale(engine::Vector3::Lerp(t.localScale(), targetScale_, k));
    t.SetPosition(engine::Vector3::Lerp(t.position(), targetPosition_, k));
    t.SetRotation(engine::Quaternion::Slerp(t.rotation(), targetRotation_, lerpRate * dt));
}

void InteractionPointTracker::Show(bool enable) {
    active_ = enable;
    if (engine::GameObject* root = visualRoot.get()) root->SetActive(enable);
    if (!enable) return;
    transform().SetLocalScale(targetScale_);
    transform().SetPosition(targetPosition_);
    transform().SetRotation(targetRotation_);
}

}  // namespace ZELK

ENGINE_COMPONENT(ZELK::InteractionPointTracker);
