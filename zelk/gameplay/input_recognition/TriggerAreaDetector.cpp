#include "zelk/gameplay/input_recognition/TriggerAreaDetector.h"

#include "engine/core/Application.h"
#include "engine/core/Fields.h"
#include "zelk/gameplay/input_recognition/InputWrapper.h"

namespace ZELK {

bool TriggerAreaDetector::_pressedOn = false;

const bool TriggerAreaDetector::resetRegistered_ = [] {
    engine::Application::AddResetHook([] { _pressedOn = false; });
    return true;
}();

void TriggerAreaDetector::Awake() { _pressedOn = false; }
void TriggerAreaDetector::OnDisable() { _pressedOn = false; }
void TriggerAreaDetector::OnPointerDown(engine::PointerEventData&) { _pressedOn = true; }
void TriggerAreaDetector::OnPointerUp(engine::PointerEventData&) { _pressedOn = false; }

void TriggerAreaDetector::OnPointerEnter(engine::PointerEventData&) {
    if (InputWrapper::IsActive()) _pressedOn = true;
}

void TriggerAreaDetector::OnPointerExit(engine::PointerEventData&) { _pressedOn = false; }

}  // namespace ZELK

ENGINE_COMPONENT(ZELK::TriggerAreaDetector);
