#include "zelk/gallery/InputGallery.h"

#include <cstdio>

#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "zelk/gameplay/input_recognition/InputWrapper.h"
#include "zelk/gameplay/input_recognition/MapPanController.h"
#include "zelk/gameplay/input_recognition/PlaneInputController.h"
#include "zelk/gameplay/input_recognition/TouchPointToActionPointConverter.h"
#include "zelk/gameplay/input_recognition/TriggerAreaDetector.h"
#include "zelk/gameplay/state_management/GameStateManager.h"

namespace ZELK {

void InputGallery::Start() {
    if (GameStateManager::Instance() && GameStateManager::State() == GameState::ReadyUp)
        GameStateManager::RequestSwitch(GameState::Game);
}

void InputGallery::Update() {
    using Converter = TouchPointToActionPointConverter;
    bool held = InputWrapper::IsActive();
    if (held && PlaneInputController::Instance()) PlaneInputController::GetInputPointOnPlane();
    if (Converter::isPressed && !wasPressed_) engine::Log::Info("input: the hold counts as pressed");
    wasPressed_ = Converter::isPressed;
    engine::Vector2 offset = pan ? pan->offset() : engine::Vector2{};
    char line[128];
    if (wasHeld_ && !held) {
        std::snprintf(line, sizeof line, "input: released, pan offset (%.2f, %.2f)", offset.x, offset.y);
        engine::Log::Info(line);
    }
    wasHeld_ = held;
    engine::Text* label = readout.get();
    if (!label) return;
    engine::Vector3 plane =
        PlaneInputController::Instance() ? PlaneInputController::Instance()->lastHit() : engine::Vector3{};
    Converter* converter = Converter::Instance();
    char text[512];
    std::snprintf(text, sizeof text,
                  "Trigger area: %s\nHold: %.2f s  Pressed: %s\nAction point: (%.0f, %.0f)\n"
                  "Map pan: (%.2f, %.2f)\nPlane point: (%.2f, %.2f)",
                  TriggerAreaDetector::pressedOn() ? "on" : "off", converter ? converter->inputTimer : 0.0f,
                  Converter::isPressed ? "yes" : "no", Converter::targetMousePos.x,
                  Converter::targetMousePos.y, offset.x, offset.y, plane.x, plane.z);
    label->text = text;
}

}  // namespace ZELK

ENGINE_COMPONENT(ZELK::InputGallery);
