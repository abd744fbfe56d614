#pragma once
#include <memory>

#include "zelk/gameplay/input_recognition/IInputCore.h"

namespace ZELK {

// The pointer as the toolkit's screen-space input sees it, through a replaceable core. Without one set,
// the first use makes an Input_DefaultMouse. The core is dropped when an Application starts or ends.
class InputWrapper {
public:
    static void SetCore(std::shared_ptr<IInputCore> core);
    static IInputCore& Core();

    static bool GetMouseButtonDown(int index) { return Core().IsDown(index); }
    static bool GetMouseButton(int index) { return Core().IsActive(index); }
    static bool GetMouseButtonUp(int index) { return Core().IsUp(index); }
    static bool IsDown() { return GetMouseButtonDown(0); }
    static bool IsActive() { return GetMouseButton(0); }
    static bool IsUp() { return GetMouseButtonUp(0); }
    static engine::Vector2 Position() { return Core().Position(); }
};

}  // namespace ZELK
