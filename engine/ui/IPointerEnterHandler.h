#pragma once
#include "engine/ui/PointerEventData.h"

namespace engine {

// Implemented by components that want to hear when the pointer comes over their element.
class IPointerEnterHandler {
public:
    virtual ~IPointerEnterHandler() = default;
    virtual void OnPointerEnter(PointerEventData& eventData) = 0;
};

}  // namespace engine
