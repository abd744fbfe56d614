#include "game/UnlockProgress.h"

#include <algorithm>

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "game/GameController.h"
#include "game/HeroSelection.h"
#include "game/UIMan.h"
#include "game/units/CombatProfile.h"
#include "zelk/assets/ui/scripts/BarUI.h"
#include "zelk/gameplay/level_management/LevelMan.h"

ENGINE_COMPONENT(UnlockProgress);

UnlockProgress::Progress UnlockProgress::After(int levelIndex, int tutorialLevels, int wins,
                                               const std::string& lockedHero) {
    Progress p;
    if (levelIndex < tutorialLevels) {
        p.shown = true;
        p.total = std::max(tutorialLevels, 1);
        p.after = levelIndex + 1;
        p.before = levelIndex;
        p.text = "Lessons " + std::to_string(p.after) + "/" + std::to_string(p.total);
        return p;
    }
    int won = levelIndex - tutorialLevels + 1;
    if (won > wins || wins <= 0) return p;
    p.shown = true;
    p.total = wins;
    p.after = won;
    p.before = won - 1;
    p.text = won == wins ? lockedHero + " is unlocked!"
                         : lockedHero + " unlocks after " + std::to_string(wins) +
                               " wins: " + std::to_string(won) + "/" + std::to_string(wins);
    return p;
}

void UnlockProgress::OnEnable() {
    auto* levels = dynamic_cast<ZELK::LevelMan*>(ZELK::GameLevelManager::Instance());
    GameController* gc = GameController::Instance();
    UIMan* screens = UIMan::Instance();
    HeroSelection* selection = screens ? screens->SelectionScreen.get() : nullptr;
    int wins = selection ? selection->meleeHeroUnlockLevel : unlockAfterWins;
    std::string hero = "The next hero";
    if (gc && gc->allHeroProfiles.size() > HeroSelection::kLockedHero)
        if (CombatProfile* p = gc->allHeroProfiles[HeroSelection::kLockedHero].get()) hero = p->unitTitle;
    Progress p = levels ? After(levels->currentLevelIndex->value(), levels->TutorialLevelCount, wins, hero)
                        : Progress{};
    if (engine::Text* t = caption.get()) {
        t->gameObject().SetActive(p.shown);
        t->text = p.text;
    }
    ZELK::BarUI* b = bar.get();
    if (b) b->gameObject().SetActive(p.shown);
    if (b && p.shown) {
        b->LoadValue(static_cast<float>(p.before), static_cast<float>(p.total), true, true);
        b->LoadValue(static_cast<float>(p.after), static_cast<float>(p.total), false, true);
    }
}
