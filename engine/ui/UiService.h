#pragma once
#include <functional>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {

class Canvas;
class Canvas2D;
class Transform;

// Keeps the enabled canvases and brings their layout up to date once a frame, after LateUpdate, so
// that drawing and the next frame's input see it; the renderer then draws them over the scene,
// world-space canvases first, screen overlays on top. An element asked where it is in between lays
// out its own chain first (see RectTransform). Headless runs do everything but draw. Without a window
// nothing shows world-space canvases, so their layout waits until an element of one is asked where it
// is.
class UiService : public Service {
public:
    explicit UiService(Application& app);
    static UiService& Current();

    void Register(Canvas& canvas);
    void Unregister(Canvas& canvas);
    // Enabled root canvases, back to front: world-space ones, then screen overlays; within each, by
    // sortingOrder, then in hierarchy order. `pointerOnly` leaves out those that take no pointer.
    const std::vector<Canvas*>& RootCanvases(bool pointerOnly = false);
    // Runs the layout groups and places every element of every enabled canvas, while something draws.
    void UpdateLayout();
    // Whether canvases are laid out every frame: only while there is a window to draw in. Without one a
    // canvas is laid out when something asks for a rectangle in it.
    bool laysOutEveryFrame() const;
    // Runs the layout groups and places every element under `root`, parents first.
    static void LayOutTree(Transform& root);

    // How world points reach the screen: this mapping when set, else the main camera. Without
    // either, world-space canvases have no screen place, take no pointer events and are not drawn.
    using WorldToScreen = std::function<bool(Vector3 world, Vector2& screen)>;
    void SetWorldToScreen(WorldToScreen mapping) { worldToScreen_ = std::move(mapping); }
    bool ProjectWorldPoint(Vector3 world, Vector2& screen) const;

    void FrameBegin() override;
    void AfterLateUpdate() override { UpdateLayout(); }

private:
    void Draw(Canvas2D& canvas);
    // Fills rootOrder_ as RootCanvases describes.
    void SortRootCanvases(bool pointerOnly);
    struct RootKey {
        Canvas* canvas = nullptr;
        std::vector<int> path;  // sibling indices from the scene root down
        size_t registered = 0;  // ties keep the order canvases registered in
    };
    std::vector<RootKey> rootKeys_;
    std::vector<Canvas*> rootOrder_;
    bool drawHooked_ = false;
    std::vector<Ref<Canvas>> canvases_;
    WorldToScreen worldToScreen_;
};

}  // namespace engine
