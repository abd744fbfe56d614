#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {
class Text;
}
namespace ZELK {
class BarUI;
}

class HeroController;
class UnitController;

// Follows the player's hero with its level and experience bar, and at each level-up during play pauses
// the game and opens the upgrade panel. One per level scene; it lives until play ends.
class PlayerHeroTracker : public engine::Component {
public:
    static PlayerHeroTracker* instance();

    engine::Ref<engine::Text> playerBalanceText;
    engine::Ref<ZELK::BarUI> XPBar;
    engine::Ref<HeroController> hero;

    template <class V>
    void Fields(V& v) {
        v("playerBalanceText", playerBalanceText);
        v("XPBar", XPBar);
    }

    engine::Vector3 Position() const;
    UnitController* HeroUnit() const;
    // The colour of the hero's range ring; white without one.
    engine::Color RingColor() const;
    void SetRingColor(engine::Color color);

    void Start() override;
    void OnDestroy() override;

private:
    engine::Routine Track();
    void OnXPStateChanged(int balance, int total, bool instant);
    void OnLevelUp(int level);
    void ShowLevel();
};
