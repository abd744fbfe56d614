#pragma once
#include <optional>

#include "engine/core/Object.h"
#include "engine/input/Input.h"

namespace engine {
class Button;
}

// The built-in player's finger on the level screens. It looks for the button a person would press on
// the screen that shows (tap to start; on the selection a hero card, then play; next after a win,
// restart after a loss), reads the screen for a moment of real time, then taps the button's middle: a
// release, a press and a release. It has nothing to say while no such button shows.
class ScreenTapper {
public:
    static constexpr float kRead = 0.6f;  // [s of real time] a screen is read before its button is tapped

    std::optional<engine::PointerSample> NextSample();

private:
    engine::Button* Wanted();
    engine::Ref<engine::Button> target_;
    engine::Ref<engine::Button> cardTapped_;  // the hero card already tapped on this selection
    float seenAt_ = 0.0f;
    int step_ = 0;  // 0: waiting, 1 .. 3: release, press, release
};
