#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "game/UpgradeType.h"

namespace engine {
class Image;
}
namespace ZELK {
class BarUI;
}

class HeroController;

// The player's hero at the top left of the screen: its portrait, a level badge and an experience bar;
// each upgrade the hero takes is announced in the toast. It follows the hero the hero tracker found and
// lives as long as the level's interface. In lessons without portraits it stays hidden; without
// experience it shows only the portrait.
class PlayerPortrait : public engine::Component {
public:
    engine::Ref<engine::Image> portrait;
    engine::Ref<engine::GameObject> badge;  // holds the tracker's level label
    engine::Ref<ZELK::BarUI> XPBar;

    template <class V>
    void Fields(V& v) {
        v("portrait", portrait);
        v("badge", badge);
        v("XPBar", XPBar);
    }

    void Start() override;
    void OnDestroy() override;

private:
    engine::Routine Follow();
    void OnXPStateChanged(int balance, int total, bool instant);
    void OnUpgraded(UpgradeType type);
    engine::Ref<HeroController> hero_;
};
