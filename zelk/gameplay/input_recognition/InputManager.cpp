#include "zelk/gameplay/input_recognition/InputManager.h"

#include "engine/core/Application.h"
#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"

namespace ZELK {

engine::Ref<InputManager> InputManager::_instance;

const bool InputManager::resetRegistered_ = [] {
    engine::Application::AddResetHook([] { _instance.reset(); });
    return true;
}();

namespace {
engine::Vector2 PointerPosition() {
    engine::Vector3 p = engine::Input::mousePosition();
    return {p.x, p.y};
}
}  // namespace

void InputManager::Awake() {
    confirmationPixCount = defPixCount / defWidth * static_cast<float>(engine::Screen::width());
    _instance = this;
}

void InputManager::Update() {
    if (engine::Input::GetMouseButtonDown(0)) {
        currentGesture = std::make_unique<Gesture>(PointerPosition(), confirmationPixCount);
    } else if (engine::Input::GetMouseButtonUp(0)) {
        currentGesture.reset();
        return;
    } else if (!currentGesture) {
        return;
    }
    if (currentGesture->type != GestureType::PROCESSING) return;
    if (!currentGesture->ProcessInputAndReturn_IsReady(PointerPosition())) return;
    Report(currentGesture->type);
}

void InputManager::Report(GestureType type) {
    switch (type) {
        case GestureType::SWIPE_UP:
            if (!onSwipe.Empty()) onSwipe.Invoke(Dir::UP);
            break;
        case GestureType::SWIPE_DOWN:
            if (!onSwipe.Empty()) onSwipe.Invoke(Dir::DOWN);
            break;
        case GestureType::SWIPE_LEFT:
            if (!onSwipe.Empty()) onSwipe.Invoke(Dir::LEFT);
            break;
        case GestureType::SWIPE_RIGHT:
            if (!onSwipe.Empty()) onSwipe.Invoke(Dir::RIGHT);
            break;
        case GestureType::UNRECOGNIZED:
            engine::Log::Warning("UnrecognizedInput");
            break;
        case GestureType::PROCESSING:
            break;
    }
}

}  // namespace ZELK

ENGINE_COMPONENT(ZELK::InputManager);
