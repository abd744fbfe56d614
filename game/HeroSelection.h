#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine

class CombatProfile;
class HeroSelectionButton;
class MatchUpUnit;

// The hero selection and matchmaking screen. The level screens prepare it on a new level; the player
// picks a hero and presses play, which decides both line-ups, spawns the heroes and shows the
// matchmaking screen, where the other players join one by one before play starts startdelay seconds
// later. The third hero stays locked until enough main levels are won. One per level scene that has a
// selection; it hides its own object when play starts. The joins are ownerless delayed actions on scaled
// game time; the wait before play is a routine of this component.
class HeroSelection : public engine::Component {
public:
    static constexpr int kLockedHero = 2;

    engine::Ref<engine::Button> playbutton;
    engine::Ref<engine::GameObject> matchmakingscreen;
    float startdelay = 3.0f;  // [s, >= 0.5] the matchmaking screen stays this long
    std::vector<engine::Ref<MatchUpUnit>> matchpairs;
    std::vector<engine::Ref<HeroSelectionButton>> selectionButtons;  // index = hero index
    engine::Ref<engine::Image> statDPS;
    engine::Ref<engine::Image> statRange;
    engine::Ref<engine::Image> statHealth;
    engine::Ref<engine::Image> statSpeed;
    // Per bar: x = the value shown empty, y = the span that fills the bar.
    engine::Vector2 statDPS_range{0, 60};
    engine::Vector2 statRange_range{0, 8};
    engine::Vector2 statHealth_Range{0, 600};
    engine::Vector2 statSpeed_range{3, 2};
    engine::Ref<engine::Text> Title;
    engine::Ref<engine::Text> Intro;
    engine::Ref<engine::Image> MainDisplay;
    engine::Ref<engine::Text> LoadingText;
    engine::Ref<engine::Text> HeroUnlock;
    int numloaded = 0;
    int meleeHeroUnlockLevel = 15;  // main-game level index from which the third hero is free
    int SelectedHeroIndex = 0;      // not used by the logic
    int MatchSize = 2;              // heroes per team of a generated line-up; recomputed at play
    std::vector<engine::Ref<engine::GameObject>> joinperiodically;

    template <class V>
    void Fields(V& v) {
        v("playbutton", playbutton);
        v("matchmakingscreen", matchmakingscreen);
        v("startdelay", startdelay);
        v("matchpairs", matchpairs);
        v("selectionButtons", selectionButtons);
        v("statDPS", statDPS);
        v("statRange", statRange);
        v("statHealth", statHealth);
        v("statSpeed", statSpeed);
        v("statDPS_range", statDPS_range);
        v("statRange_range", statRange_range);
        v("statHealth_Range", statHealth_Range);
        v("statSpeed_range", statSpeed_range);
        v("Title", Title);
        v("Intro", Intro);
        v("MainDisplay", MainDisplay);
        v("LoadingText", LoadingText);
        v("HeroUnlock", HeroUnlock);
        v("meleeHeroUnlockLevel", meleeHeroUnlockLevel);
        v("SelectedHeroIndex", SelectedHeroIndex);
        v("MatchSize", MatchSize);
    }

    // Shows the screen, wires its buttons and chooses the last chosen hero.
    void ReadySelection();
    void ChooseHero(int index);
    // Decides the line-up into the match controller's MatchSpawnData.
    void EnsureProperLoadoutGeneration();
    bool IsLocked(int heroIndex) const;
    // The index chosen last, and whether play was pressed since the screen was readied.
    int chosen() const { return chosen_; }
    bool matchStarting() const { return started_; }

    static std::string LoadingLine(int loaded, int entries);
    // A hero's damage per second over one attack cycle.
    static float DamagePerSecond(const CombatProfile& profile);
    // The fill of a stat bar for a value: (value - range.x) / range.y.
    static float StatFill(float value, engine::Vector2 range);

private:
    void OnPlay();
    engine::Routine MatchStart();
    void FillMatchmaking();
    void Join(size_t entry);
    void OnGameStarted();
    void Close();
    bool gameCallbackAdded_ = false;
    bool started_ = false;
    int chosen_ = -1;
};
