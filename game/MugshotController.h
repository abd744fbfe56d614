#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

// A hero's portrait in its team's row at the top of the screen. It has no behaviour of its own: the hero's
// team controller makes one per hero from the level screens' template, fills it, darkens it while the
// hero is dead and writes the respawn countdown. It lives as long as the level's interface.
class MugshotController : public engine::Component {
public:
    engine::Ref<engine::Image> mugphoto;
    engine::Ref<engine::Image> mugBG;
    engine::Ref<engine::GameObject> darkener;
    engine::Ref<engine::Text> timer;  // whole seconds left
    engine::Color BlueTeamBG{0.20f, 0.45f, 0.95f, 1.0f};
    engine::Color RedTeamColor{0.90f, 0.22f, 0.20f, 1.0f};

    template <class V>
    void Fields(V& v) {
        v("mugphoto", mugphoto);
        v("mugBG", mugBG);
        v("darkener", darkener);
        v("timer", timer);
        v("BlueTeamBG", BlueTeamBG);
        v("RedTeamColor", RedTeamColor);
    }
};
