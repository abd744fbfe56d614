#pragma once
#include "engine/core/Component.h"

namespace engine {

// The root of an interface: a screen overlay drawn over the scene in screen pixels (scaled by a
// CanvasScaler beside it), or a rectangle placed in the world by its Transform. Canvases with a
// higher sortingOrder are drawn over, and take the pointer before, those with a lower one.
class Canvas final : public Component {
public:
    enum class RenderMode { ScreenSpaceOverlay, WorldSpace };
    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    int sortingOrder = 0;
    // False on a root canvas whose graphics never take the pointer (the bars over units): pointer tests
    // pass it by without looking inside.
    bool takesPointer = true;

    template <class V>
    void Fields(V& v) {
        v("renderMode", renderMode);
        v("sortingOrder", sortingOrder);
        v("takesPointer", takesPointer);
    }

    // Screen pixels per canvas unit: from a CanvasScaler beside a screen overlay canvas, else 1.
    float scaleFactor() const;
    // False for a canvas nested in another; nested canvases are part of their root's drawing.
    bool isRootCanvas() const;
    Canvas* rootCanvas();

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine

#include "engine/core/Enum.h"
ENGINE_ENUM(engine::Canvas::RenderMode,
            {"ScreenSpaceOverlay", engine::Canvas::RenderMode::ScreenSpaceOverlay},
            {"WorldSpace", engine::Canvas::RenderMode::WorldSpace});
