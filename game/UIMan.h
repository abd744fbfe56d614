#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class CanvasScaler;
class RectTransform;
}  // namespace engine

// The level screens' manager on the level's interface canvas; it holds the interface objects that other
// parts of the match place things into, such as the joystick. One per level scene, set when it wakes.
class UIMan : public engine::Component {
public:
    static UIMan* Instance();

    engine::Ref<engine::RectTransform> analogstick;  // the joystick knob; its parent is the joystick base

    template <class V>
    void Fields(V& v) {
        v("analogstick", analogstick);
    }

    // The canvas scaler of this component's own object, or null.
    engine::CanvasScaler* canvasScaler() const;

    void Awake() override;
};
