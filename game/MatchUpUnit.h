#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

// One row of the matchmaking screen, on the row's object: a blue and a red player, each an image on an
// entry object of its own with a name label. The hero selection fills it.
class MatchUpUnit : public engine::Component {
public:
    engine::Ref<engine::Image> blue;
    engine::Ref<engine::Image> red;
    engine::Ref<engine::Text> bluename;
    engine::Ref<engine::Text> redname;

    template <class V>
    void Fields(V& v) {
        v("blue", blue);
        v("red", red);
        v("bluename", bluename);
        v("redname", redname);
    }
};
