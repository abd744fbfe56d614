#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Enum.h"
#include "engine/core/Math.h"

namespace engine {
class Graphic;
}

// Moves an interface element on real time, so it still moves while the game is paused: each time it is
// shown it pops in (grows to its size), slides in (from an offset to its place) or rises and fades (a
// floating text, in world units); or it pulses slowly for as long as it is shown.
class UIMotion : public engine::Component {
public:
    enum class Kind { Pop, Slide, Pulse, RiseAndFade };

    Kind kind = Kind::Pop;
    float duration = 0.2f;               // [s of real time, > 0] of a pop, slide or rise; of one pulse
    float fromScale = 0.6f;              // a pop starts at this share of the element's size
    engine::Vector2 fromOffset{0, -80};  // [canvas units] a slide starts this far from its place
    float amplitude = 0.06f;             // a pulse grows and shrinks by this share of the size
    float rise = 1.0f;                   // [world units] a rise goes this far up

    template <class V>
    void Fields(V& v) {
        v("kind", kind);
        v("duration", duration);
        v("fromScale", fromScale);
        v("fromOffset", fromOffset);
        v("amplitude", amplitude);
        v("rise", rise);
    }

    // Seconds of real time since it was last shown.
    float elapsed() const { return elapsed_; }

    void Awake() override;
    void OnEnable() override;
    void Update() override;

private:
    void Apply();
    float elapsed_ = 0.0f;
    engine::Vector3 restScale_{1, 1, 1};
    engine::Vector2 restPosition_;
    std::vector<engine::Graphic*> faded_;  // kept from frame to frame, so a fade allocates nothing
};

ENGINE_ENUM(UIMotion::Kind, {"Pop", UIMotion::Kind::Pop}, {"Slide", UIMotion::Kind::Slide},
            {"Pulse", UIMotion::Kind::Pulse}, {"RiseAndFade", UIMotion::Kind::RiseAndFade});
