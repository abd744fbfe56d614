#include "zelk/gameplay/input_recognition/TouchPointToActionPointConverter.h"

#include <limits>

#include "engine/core/Application.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/CanvasScaler.h"
#include "zelk/assets/ui/scripts/BarUI.h"
#include "zelk/extensions/ComponentExtender.h"
#include "zelk/game_type_management/BuildSpecManager.h"
#include "zelk/gameplay/input_recognition/InputWrapper.h"
#include "zelk/gameplay/input_recognition/TriggerAreaDetector.h"

namespace ZELK {

engine::Ref<TouchPointToActionPointConverter> TouchPointToActionPointConverter::_instance;
engine::Vector2 TouchPointToActionPointConverter::targetMousePos;
bool TouchPointToActionPointConverter::isPressed = false;
bool TouchPointToActionPointConverter::_inputDisabled = false;
engine::Event<bool> TouchPointToActionPointConverter::onInputStateChanged;

const bool TouchPointToActionPointConverter::resetRegistered_ = [] {
    engine::Application::AddResetHook([] {
        _instance.reset();
        targetMousePos = {};
        isPressed = false;
        _inputDisabled = false;
        onInputStateChanged.RemoveAll();
    });
    return true;
}();

void TouchPointToActionPointConverter::SetInputEnabled(bool enabled) {
    if (_inputDisabled == !enabled) return;
    _inputDisabled = !enabled;
    onInputStateChanged.Invoke(enabled);
}

void TouchPointToActionPointConverter::Awake() {
    _instance = this;
    isPressed = false;
    if (BuildSpecManager::isCreative()) activationDelay = activationDelay_Creative;
}

void TouchPointToActionPointConverter::Start() {
    rect_ = GetComponent<engine::RectTransform>();
    float referenceHeight = 0;
    if (auto* scaler = ComponentExtender::GetHigherComponent<engine::CanvasScaler>(this))
        referenceHeight = scaler->referenceResolution.y;
    else
        engine::Log::Warning("TouchPointToActionPointConverter on \"" + gameObject().name +
                             "\": no CanvasScaler above it; the action point stays put");
    float width = static_cast<float>(engine::Screen::width());
    float height = static_cast<float>(engine::Screen::height());
    scaleFactor_ = referenceHeight > 0 ? referenceHeight / height : 1;
    centreOffset_ = engine::Vector2(width, height) * scaleFactor_ * 0.5f;
    if (engine::RectTransform* p = pointer.get())
        p->SetAnchoredPosition({0, referenceHeight * offsetToHeightRatio});
    targetMousePos = {initialMousePosition.x * width, initialMousePosition.y * height};
    ShowPointer(false);
}

void TouchPointToActionPointConverter::ShowPointer(bool show) {
    engine::RectTransform* p = pointer.get();
    if (p && p->gameObject().activeSelf() != show) p->gameObject().SetActive(show);
}

void TouchPointToActionPointConverter::Update() {
    bool pressedOn = TriggerAreaDetector::pressedOn();
    bool wentDown = InputWrapper::IsDown() && pressedOn;
    bool held = (InputWrapper::IsActive() || InputWrapper::IsDown()) && pressedOn;

    bool markerHidden = _inputDisabled || BuildSpecManager::isCreative();
    ShowPointer(!markerHidden && held);

    if (_inputDisabled) {
        if (BarUI* bar = activationProgressBar.get()) bar->SetActive(false, true);
        return;
    }

    inputTimer = held ? inputTimer + engine::Time::deltaTime() : 0;
    isPressed = inputTimer > activationDelay;
    UpdateProgressBar(markerHidden);

    if (wentDown) {
        if (rect_) pressDifference_ = rect_->anchoredPosition() - InputWrapper::Position() * scaleFactor_;
        WalkTheKnife(std::numeric_limits<float>::max());
    } else if (held) {
        WalkTheKnife(maxSpeedLimit);
    }
}

void TouchPointToActionPointConverter::UpdateProgressBar(bool markerHidden) {
    BarUI* bar = activationProgressBar.get();
    if (!bar) return;
    bool show = inputTimer > 0 && inputTimer <= 1 && !markerHidden;
    bar->SetActive(show, true);  // resets to zero only when it changes
    if (!show) return;
    float fill = activationDelay > 0 ? engine::Mathf::Clamp01(inputTimer / activationDelay) : 1;
    bar->LoadValue(fill * 100, 100, false, true);
}

void TouchPointToActionPointConverter::WalkTheKnife(float speed) {
    engine::RectTransform* element = rect_.get();
    if (!element) return;
    engine::Vector2 target = InputWrapper::Position() * scaleFactor_ - centreOffset_;
    engine::Vector2 position = element->anchoredPosition();
    float step = engine::Time::deltaTime() * speed;
    engine::Vector2 toTarget = target - position;
    if (toTarget.magnitude() > step)
        position += toTarget / toTarget.magnitude() * step;
    else
        position = target;
    element->SetAnchoredPosition(position);
    engine::Vector2 offset = pointer ? pointer->anchoredPosition() : engine::Vector2{};
    targetMousePos = (position + offset + centreOffset_) / scaleFactor_;
}

}  // namespace ZELK

ENGINE_COMPONENT(ZELK::TouchPointToActionPointConverter);
