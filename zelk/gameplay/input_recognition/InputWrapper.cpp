#include "zelk/gameplay/input_recognition/InputWrapper.h"

#include <utility>

#include "engine/core/Application.h"
#include "zelk/gameplay/input_recognition/Input_DefaultMouse.h"

namespace ZELK {
namespace {

std::shared_ptr<IInputCore>& CoreSlot() {
    static std::shared_ptr<IInputCore> core;
    return core;
}

const bool resetRegistered = [] {
    engine::Application::AddResetHook([] { CoreSlot().reset(); });
    return true;
}();

}  // namespace

void InputWrapper::SetCore(std::shared_ptr<IInputCore> core) { CoreSlot() = std::move(core); }

IInputCore& InputWrapper::Core() {
    auto& core = CoreSlot();
    if (!core) core = std::make_shared<Input_DefaultMouse>();
    return *core;
}

}  // namespace ZELK
