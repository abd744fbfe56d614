#pragma once
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "zelk/gameplay/input_recognition/Dir.h"
#include "zelk/gameplay/input_recognition/Gesture.h"

namespace ZELK {

// The swipe recogniser: classifies a quick flick of the primary pointer into one of four directions,
// once per press, every frame.
class InputManager : public engine::Component {
public:
    static constexpr float defWidth = 900;
    float defPixCount = 15;          // the swipe distance in pixels of a 900-pixel-wide screen
    float confirmationPixCount = 0;  // in real pixels, set on waking

    engine::Event<Dir> onSwipe;
    std::unique_ptr<Gesture> currentGesture;

    // The last recogniser that woke.
    static InputManager* instance() { return _instance.get(); }

    void Awake() override;
    void Update() override;

    template <class V>
    void Fields(V& v) {
        v("defPixCount", defPixCount);
    }

private:
    void Report(GestureType type);

    static engine::Ref<InputManager> _instance;
    static const bool resetRegistered_;
};

}  // namespace ZELK
