#pragma once
#include "engine/ui/PointerEventData.h"

namespace engine {

// Implemented by components that want to hear of a click (press and release) on their element.
class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& eventData) = 0;
};

}  // namespace engine
