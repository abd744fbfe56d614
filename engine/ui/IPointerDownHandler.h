#pragma once
#include "engine/ui/PointerEventData.h"

namespace engine {

// Implemented by components that want to hear of a press on their element.
class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& eventData) = 0;
};

}  // namespace engine
