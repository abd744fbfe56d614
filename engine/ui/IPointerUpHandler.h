#pragma once
#include "engine/ui/PointerEventData.h"

namespace engine {

// Implemented by components that want to hear when the press they took ends, wherever the pointer is.
class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& eventData) = 0;
};

}  // namespace engine
