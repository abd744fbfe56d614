#pragma once
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/RectTransform.h"

namespace ZELK {

class BarUI;

// A finger marker on the interface: the element follows the finger (at once on the press, then at a
// limited speed) and its child `pointer` rides a fixed height above it. The marker's screen position is
// the action point other components aim with; `isPressed` says the press has been held long enough.
// Presses count only on a trigger area. The element is anchored at its canvas's centre.
class TouchPointToActionPointConverter : public engine::Component {
public:
    engine::Ref<engine::RectTransform> pointer;  // the visible marker, a child of this element
    float offsetToHeightRatio = 0.18f;           // marker height, fraction of the reference height
    float maxSpeedLimit = 2000;                  // [canvas units/s, >= 0] while a press is held
    float activationDelay = 0.5f;                // [s, >= 0] hold before isPressed
    float activationDelay_Creative = 0.25f;      // [s, >= 0] replaces activationDelay in creative builds
    engine::Ref<BarUI> activationProgressBar;    // may be missing
    engine::Vector2 initialMousePosition{0.5f, 0.5f};  // starting action point, fractions of the screen
    static constexpr bool enableRelativeControl = false;

    template <class V>
    void Fields(V& v) {
        v("pointer", pointer);
        v("offsetToHeightRatio", offsetToHeightRatio);
        v("maxSpeedLimit", maxSpeedLimit);
        v("activationDelay", activationDelay);
        v("activationDelay_Creative", activationDelay_Creative);
        v("activationProgressBar", activationProgressBar);
        v("initialMousePosition", initialMousePosition);
    }

    // The converter that woke last; none once it is gone.
    static TouchPointToActionPointConverter* Instance() { return _instance.get(); }
    // The action point in screen pixels, and whether the press has been held past the delay. Both keep
    // their last values while there is no input.
    static engine::Vector2 targetMousePos;
    static bool isPressed;
    static bool inputDisabled() { return _inputDisabled; }
    // Switches input on or off; raises onInputStateChanged(enabled) only when the state changes.
    static void SetInputEnabled(bool enabled);
    static engine::Event<bool> onInputStateChanged;

    void Awake() override;
    void Start() override;
    void Update() override;

    float inputTimer = 0;  // [s] how long the current press has been held

private:
    // Moves the element towards the finger by at most speed × frame time (canvas units), then
    // publishes the marker's screen position.
    void WalkTheKnife(float speed);
    void UpdateProgressBar(bool markerHidden);
    void ShowPointer(bool show);

    engine::Ref<engine::RectTransform> rect_;
    float scaleFactor_ = 1;  // canvas units per screen pixel
    engine::Vector2 centreOffset_;
    engine::Vector2 pressDifference_;  // element minus finger at the press; unused without relative control

    static engine::Ref<TouchPointToActionPointConverter> _instance;
    static bool _inputDisabled;
    static const bool resetRegistered_;
};

}  // namespace ZELK
