#pragma once
#include <functional>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {

class Canvas;

// Keeps the enabled canvases and brings their layout up to date before Update and again before
// drawing. Headless runs do everything but draw.
class UiService : public Service {
public:
    explicit UiService(Application& app);
    static UiService& Current();

    void Register(Canvas& canvas);
    void Unregister(Canvas& canvas);
    // Enabled root canvases, back to front: world-space ones, then screen overlays; within each, by
    // sortingOrder, then in hierarchy order.
    std::vector<Canvas*> RootCanvases();
    // Runs the layout groups and places every element of every enabled canvas.
    void UpdateLayout();

    // How world points reach the screen; the renderer sets this from its camera. Without it,
    // world-space canvases have no screen place and take no pointer events.
    using WorldToScreen = std::function<bool(Vector3 world, Vector2& screen)>;
    void SetWorldToScreen(WorldToScreen mapping) { worldToScreen_ = std::move(mapping); }
    bool ProjectWorldPoint(Vector3 world, Vector2& screen) const;

    void BeforeUpdate() override { UpdateLayout(); }
    void AfterLateUpdate() override { UpdateLayout(); }

private:
    std::vector<Ref<Canvas>> canvases_;
    WorldToScreen worldToScreen_;
};

}  // namespace engine
