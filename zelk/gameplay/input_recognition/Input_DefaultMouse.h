#pragma once
#include "zelk/gameplay/input_recognition/IInputCore.h"

namespace ZELK {

// The engine's own pointer state.
class Input_DefaultMouse : public IInputCore {
public:
    bool IsDown(int index) override;
    bool IsActive(int index) override;
    bool IsUp(int index) override;
    engine::Vector2 Position() override;
};

}  // namespace ZELK
