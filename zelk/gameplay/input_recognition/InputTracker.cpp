#include "zelk/gameplay/input_recognition/InputTracker.h"

#include "engine/core/Application.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/CanvasScaler.h"
#include "zelk/gameplay/input_recognition/InputWrapper.h"
#include "zelk/gameplay/state_management/GameStateManager.h"

namespace ZELK {

engine::Ref<InputTracker> InputTracker::_instance;

const bool InputTracker::resetRegistered_ = [] {
    engine::Application::AddResetHook([] { _instance.reset(); });
    return true;
}();

void InputTracker::Start() {
    if (_instance && _instance.get() != this) {
        leaving_ = true;
        engine::Destroy(&gameObject());
        return;
    }
    _instance = this;
    float referenceHeight =
        canvasScaler ? canvasScaler->referenceResolution.y : static_cast<float>(engine::Screen::height());
    float width = static_cast<float>(engine::Screen::width());
    float height = static_cast<float>(engine::Screen::height());
    scaleFactor_ = referenceHeight / height;
    centreOffset_ = engine::Vector2(width, height) * scaleFactor_ * 0.5f;
    engine::DontDestroyOnLoad(&gameObject());
}

engine::Vector2 InputTracker::ConvertMouseSpaceToUISpace(engine::Vector3 v) const {
    return engine::Vector2(v.x, v.y) * scaleFactor_ - centreOffset_;
}

void InputTracker::LateUpdate() {
    if (leaving_) return;
    engine::RectTransform* marker = target.get();
    if (!marker) return;
    bool inGame = GameStateManager::State() == GameState::Game;
    if (marker->gameObject().activeSelf() != inGame) marker->gameObject().SetActive(inGame);
    engine::Vector2 p = InputWrapper::Position();
    marker->SetAnchoredPosition(ConvertMouseSpaceToUISpace(engine::Vector3(p.x, p.y, 0)));
    if (engine::Image* image = targetImage.get())
        image->picture = InputWrapper::IsActive() ? clickedSprite : releaasedSprite;
}

}  // namespace ZELK

ENGINE_COMPONENT(ZELK::InputTracker);
