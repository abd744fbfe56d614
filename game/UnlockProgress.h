#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Text;
}
namespace ZELK {
class BarUI;
}

// The bar on the success screen that shows how far the player is from the next unlock: the lessons
// during the tutorial, then the wins the locked hero waits for. Each time the screen shows, the bar
// glides from before the win to after it. Its caption and bar stay hidden once every hero is free.
class UnlockProgress : public engine::Component {
public:
    engine::Ref<engine::Text> caption;
    engine::Ref<ZELK::BarUI> bar;
    int unlockAfterWins = 15;  // [main levels] used when the level has no hero selection to ask

    template <class V>
    void Fields(V& v) {
        v("caption", caption);
        v("bar", bar);
        v("unlockAfterWins", unlockAfterWins);
    }

    struct Progress {
        bool shown = false;
        int before = 0, after = 0, total = 1;
        std::string text;
    };
    // What the bar shows after winning the level at this index.
    static Progress After(int levelIndex, int tutorialLevels, int unlockAfterWins,
                          const std::string& lockedHero);

    void OnEnable() override;
};
