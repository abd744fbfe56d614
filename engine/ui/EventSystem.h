#pragma once
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/ui/PointerEventData.h"

namespace engine {

class Canvas;
class Graphic;

// Turns the pointer into events on interface elements, once a frame before Update. The element under
// the pointer is the top-most raycast-target graphic: screen overlays before world-space canvases,
// then higher canvas sortingOrder first, then later in the hierarchy (later siblings are drawn over
// earlier ones). World-space canvases take the pointer only once the renderer projects them. A handler is
// looked for on that element's object and then up its parents; every enabled component on that object that
// implements the interface hears the event.
class EventSystem : public Service {
public:
    explicit EventSystem(Application& app);
    static EventSystem& Current();

    // The top-most raycast-target graphic at a screen point, or nullptr.
    Graphic* RaycastTop(Vector2 screenPoint);
    GameObject* hovered() const { return hovered_.empty() ? nullptr : hovered_.front().get(); }
    GameObject* pressed() const { return data_.pointerPress.get(); }

    void BeforeUpdate() override;

private:
    void UpdateHover(GameObject* over);
    std::vector<Ref<GameObject>> hovered_;  // the element under the pointer, then its parents
    PointerEventData data_;
    Vector2 lastPosition_;
    bool hasLast_ = false;
    bool hoverChecked_ = false;
    std::vector<Canvas*> canvases_;  // kept from frame to frame, so a pointer test allocates nothing
};

}  // namespace engine
