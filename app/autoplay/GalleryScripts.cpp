// The built-in players of the toolkit gallery scenes (--scene gallery/NAME --autoplay): each drives the
// pointer so that the scene ends in a changed state a screenshot can show.
#include <memory>

#include "app/autoplay/PointerTimeline.h"

namespace {
using Key = PointerTimeline::Key;

template <class... K>
Autoplayer::Factory Script(K... keys) {
    std::vector<Key> list{keys...};
    return [list] { return std::make_unique<PointerTimeline>(list); };
}

// Holds past the activation delay, then sweeps the brush over the star in three rows. The brush sits
// 0.18 of the screen height above the finger.
const bool kPainting = Autoplayer::Register(
    "gallery/painting",
    Script(Key{0, 0.35f, 0.32f, false}, Key{10, 0.35f, 0.32f, true}, Key{45, 0.35f, 0.32f, true},
           Key{75, 0.65f, 0.32f, true}, Key{105, 0.65f, 0.38f, true}, Key{135, 0.35f, 0.38f, true},
           Key{165, 0.35f, 0.44f, true}, Key{195, 0.65f, 0.44f, true}, Key{200, 0.65f, 0.44f, false}));

// A long hold (the bar fills, the press counts), then a drag that pans the map, then release.
const bool kInput =
    Autoplayer::Register("gallery/input", Script(Key{0, 0.5f, 0.3f, false}, Key{10, 0.5f, 0.3f, true},
                                                 Key{60, 0.5f, 0.3f, true}, Key{100, 0.7f, 0.45f, true},
                                                 Key{140, 0.3f, 0.5f, true}, Key{150, 0.3f, 0.5f, false}));

// Drags up and holds: the walker heads north into the tunnel and is carried across. The agent waits
// there until a new drag starts, so a second drag walks it on to the north.
const bool kNavigation = Autoplayer::Register(
    "gallery/navigation",
    Script(Key{0, 0.5f, 0.3f, false}, Key{10, 0.5f, 0.3f, true}, Key{30, 0.56f, 0.55f, true},
           Key{330, 0.56f, 0.55f, true}, Key{331, 0.5f, 0.3f, false}, Key{340, 0.5f, 0.3f, true},
           Key{360, 0.45f, 0.45f, true}, Key{440, 0.45f, 0.45f, true}, Key{441, 0.45f, 0.45f, false}));

// Taps the spinning cube, then the bouncing ball: the release ray names each.
const bool kBehaviours =
    Autoplayer::Register("gallery/behaviours", Script(Key{0, 0.5f, 0.8f, false}, Key{30, 0.5f, 0.8f, true},
                                                      Key{34, 0.5f, 0.8f, false}, Key{70, 0.16f, 0.8f, true},
                                                      Key{74, 0.16f, 0.8f, false}));
}  // namespace
