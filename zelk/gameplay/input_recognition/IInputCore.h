#pragma once
#include "engine/core/Math.h"

namespace ZELK {

// A source of pointer state; buttons by index, position in screen pixels (origin bottom-left).
class IInputCore {
public:
    virtual ~IInputCore() = default;
    virtual bool IsDown(int index) = 0;    // went down in this frame
    virtual bool IsActive(int index) = 0;  // is held
    virtual bool IsUp(int index) = 0;      // went up in this frame
    virtual engine::Vector2 Position() = 0;
};

}  // namespace ZELK
