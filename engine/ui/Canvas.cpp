#include "engine/ui/Canvas.h"

#include "engine/core/Fields.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/UiService.h"

namespace engine {

ENGINE_COMPONENT(Canvas);

float Canvas::scaleFactor() const {
    if (renderMode != RenderMode::ScreenSpaceOverlay) return 1.0f;
    const CanvasScaler* scaler = GetComponent<CanvasScaler>();
    return scaler ? scaler->scaleFactor() : 1.0f;
}

bool Canvas::isRootCanvas() const {
    for (const Transform* t = transform().parent(); t; t = t->parent())
        if (t->gameObject().GetComponent<Canvas>()) return false;
    return true;
}

Canvas* Canvas::rootCanvas() {
    Canvas* found = this;
    for (const Transform* t = transform().parent(); t; t = t->parent())
        if (Canvas* c = t->gameObject().GetComponent<Canvas>()) found = c;
    return found;
}

void Canvas::OnEnable() { UiService::Current().Register(*this); }
void Canvas::OnDisable() { UiService::Current().Unregister(*this); }

}  // namespace engine
