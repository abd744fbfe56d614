#include "zelk/gameplay/input_recognition/PlaneInputController.h"

#include "engine/core/Application.h"
#include "engine/core/Fields.h"
#include "engine/render/Camera.h"
#include "zelk/gameplay/input_recognition/InputWrapper.h"

namespace ZELK {

engine::Ref<PlaneInputController> PlaneInputController::_instance;

const bool PlaneInputController::resetRegistered_ = [] {
    engine::Application::AddResetHook([] { _instance.reset(); });
    return true;
}();

void PlaneInputController::Awake() {
    _instance = this;
    normal_ = transform().forward();
    distance_ = -engine::Vector3::Dot(normal_, transform().position());
}

engine::Vector3 PlaneInputController::GetInputPointOnPlane(engine::Vector2 mouseOffset) {
    PlaneInputController* self = _instance.get();
    if (!self) return engine::Vector3::zero();
    return self->PointOnPlane(InputWrapper::Position() + mouseOffset);
}

engine::Vector3 PlaneInputController::PointOnPlane(engine::Vector2 screenPoint) {
    engine::Camera* camera = cam.get();
    if (!camera) return engine::Vector3::zero();
    engine::Ray ray = camera->ScreenPointToRay(engine::Vector3(screenPoint.x, screenPoint.y, 0));
    float along = engine::Vector3::Dot(ray.direction, normal_);
    if (engine::Mathf::Approximately(along, 0)) return engine::Vector3::zero();
    float distance = (-engine::Vector3::Dot(ray.origin, normal_) - distance_) / along;
    if (!(distance > 0)) return engine::Vector3::zero();
    lastHit_ = ray.origin + ray.direction * distance;
    transform().SetPosition(lastHit_);
    return lastHit_;
}

}  // namespace ZELK

ENGINE_COMPONENT(ZELK::PlaneInputController);
