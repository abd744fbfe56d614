#include "engine/ui/CanvasScaler.h"

#include "engine/core/Fields.h"
#include "engine/input/Input.h"

namespace engine {

ENGINE_COMPONENT(CanvasScaler);

float CanvasScaler::scaleFactor() const {
    if (referenceResolution.y <= 0.0f) return 1.0f;
    return static_cast<float>(Screen::height()) / referenceResolution.y;
}

}  // namespace engine
