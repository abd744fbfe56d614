#pragma once
#include "engine/ui/PointerEventData.h"

namespace engine {

// Implemented by components that want to hear when the pointer leaves their element.
class IPointerExitHandler {
public:
    virtual ~IPointerExitHandler() = default;
    virtual void OnPointerExit(PointerEventData& eventData) = 0;
};

}  // namespace engine
