/*
 * Drives the hero selection screen as a player would, by invoking its buttons, and checks the
 * choice, the hero lock, the stat bars and the way into play. Each test calls Open with a level
 * index, which builds the level manager, profiles and screens and wakes the level. From there the
 * play button starts matchmaking and brings the heroes, and the game state turns to Game after a
 * countdown. Indices below 4 are lessons, and main levels start at 4.
 */
#include <gmock/gmock.h>

#include <string>

#include "engine/core/Asset.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/Battle.h"
#include "game/HeroSelection.h"
#include "game/HeroSelectionButton.h"
#include "game/MatchUpUnit.h"
#include "game/UIMan.h"
#include "zelk/gameplay/level_management/LevelMan.h"

namespace {
using ZELK::GameState;
using ZELK::GameStateManager;

// The battle level with the game's own level screens and hero profiles, at a chosen level index, with no
// authored match-ups, so main levels play generated line-ups.
class HeroSelecting : public Battle {
protected:
    // Has to be called by the test itself, since the level index must be known before anything
    // wakes. Ground and the hero template are added only when heroes is true, for tests that look
    // at the spawned units.
    void Open(int levelIndex, bool heroes = false) {
        engine::GameObject* holder = engine::GameObject::Create("Level Manager");
        // Kept inactive until its fields are set, so the level manager starts with the chosen
        // level already in place.
        holder->SetActive(false);
        levels = holder->AddComponent<ZELK::LevelMan>();
        levels->levelCount = 6;
        // The forced number counts from 1 while levelIndex counts from 0: index 4 is forced as
        // level 5.
        levels->forceLevelNumber = levelIndex + 1;
        holder->SetActive(true);
        for (const char* hero : {"robin", "merlin", "arthur"})
            gc->allHeroProfiles.emplace_back(
                engine::LoadAsset<CombatProfile>(std::string("profiles/") + hero + ".json"));
        if (heroes) {
            AddGround();
            gc->baseHeroTemplate = engine::PrefabRef::Load("templates/units/hero.json");
        }
        engine::GameObject* hud = engine::Instantiate(
            *engine::PrefabRef::Load("templates/ui/level_screens.json").get(), &level->transform(), false);
        ui = hud->GetComponent<UIMan>();
        Wake();
        selection = ui->SelectionScreen.get();
        ASSERT_TRUE(selection);
    }
    HeroSelectionButton& Card(int i) { return *selection->selectionButtons[static_cast<size_t>(i)].get(); }
    std::string Loading() const { return selection->LoadingText->text; }

    ZELK::LevelMan* levels = nullptr;
    UIMan* ui = nullptr;
    HeroSelection* selection = nullptr;
};

TEST_F(HeroSelecting, AFreshInstallChoosesTheFirstHeroAndTheNextLevelRemembersAChoice) {
    Open(4);
    EXPECT_TRUE(selection->gameObject().activeSelf());
    EXPECT_EQ(selection->chosen(), 0);
    EXPECT_TRUE(Card(0).SelectedHighlight->activeSelf());
    // The chosen card is enlarged to 1.2 and goes back to 1.0 when another is picked.
    EXPECT_FLOAT_EQ(Card(0).transform().localScale().x, 1.2f);
    EXPECT_EQ(selection->Title->text, "Robin");
    Card(1).select->onClick.Invoke();
    // The choice is stored on the click itself and not when play is pressed.
    EXPECT_EQ(engine::PlayerPrefs::GetInt(GameController::kLastSelectedHeroKey, -1), 1);
    EXPECT_FALSE(Card(0).SelectedHighlight->activeSelf());
    EXPECT_FLOAT_EQ(Card(0).transform().localScale().x, 1.0f);
    EXPECT_FLOAT_EQ(Card(1).transform().localScale().x, 1.2f);
    // Prepares the screen again within the same level, standing in for the next level's start; the
    // stored index 1 must win over the default 0.
    selection->ReadySelection();
    EXPECT_EQ(selection->chosen(), 1);
    EXPECT_EQ(selection->Title->text, "Merlin");
}

// One row of the lock table: the level opened, whether the third hero is locked there, and the
// exact text shown under it.
struct LockCase {
    int levelIndex;
    bool locked;
    const char* unlockText;
};

class ThirdHeroLock : public HeroSelecting, public ::testing::WithParamInterface<LockCase> {};

TEST_P(ThirdHeroLock, TheThirdHeroWaitsForMainLevelFifteen) {
    const LockCase& c = GetParam();
    Open(c.levelIndex);
    EXPECT_EQ(Card(2).Lock->activeSelf(), c.locked);
    EXPECT_FALSE(Card(0).Lock->activeSelf());
    // A locked card can still be selected; the lock acts on the play button and not on the card.
    Card(2).select->onClick.Invoke();
    EXPECT_EQ(selection->playbutton->interactable, !c.locked);
    EXPECT_EQ(selection->HeroUnlock->text, c.unlockText);
    EXPECT_EQ(engine::PlayerPrefs::GetInt(GameController::kLastSelectedHeroKey, -1), 2)
        << "kept even when locked";
    // The main level is the index less 4, and -1 for a lesson. Index 18 gives 14, one short of 15
    // and so locked; index 19 gives 15 and unlocks. The log shows the -1 of a lesson, whereas the
    // label counts it as 0 wins.
    int main = c.levelIndex < 4 ? -1 : c.levelIndex - 4;
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "Current level = " + std::to_string(main) +
                                                         " and unlocklevel = 15 so hero is " +
                                                         (c.locked ? "locked" : "unlocked")));
    // Choosing an available hero must undo both effects of the lock, the disabled button and the
    // text.
    Card(1).select->onClick.Invoke();
    EXPECT_TRUE(selection->playbutton->interactable);
    EXPECT_EQ(selection->HeroUnlock->text, "");
}

INSTANTIATE_TEST_SUITE_P(HeroSelecting, ThirdHeroLock,
                         ::testing::Values(LockCase{18, true, "Win 14/15 matches to unlock"},
                                           LockCase{19, false, ""},
                                           // A lesson counts as no win, not as minus one.
                                           LockCase{2, true, "Win 0/15 matches to unlock"}));

TEST_F(HeroSelecting, StatBarsFillFromTheirRanges) {
    // The pair is a start and a span, not a minimum and a maximum: with {3, 2}, a value of 3 gives
    // 0 and a value of 5 gives (5 - 3) / 2 = 1.
    EXPECT_FLOAT_EQ(HeroSelection::StatFill(0, {0, 60}), 0.0f);
    EXPECT_FLOAT_EQ(HeroSelection::StatFill(60, {0, 60}), 1.0f);
    EXPECT_FLOAT_EQ(HeroSelection::StatFill(3, {3, 2}), 0.0f);
    EXPECT_FLOAT_EQ(HeroSelection::StatFill(5, {3, 2}), 1.0f);
    Open(4);
    const CombatProfile& robin = *gc->allHeroProfiles[0].get();
    // Damage per second is the damage of one attack divided by its active and pad time together;
    // 60 of it fills the bar.
    EXPECT_FLOAT_EQ(selection->statDPS->fillAmount,
                    robin.baseDamage / (robin.baseAttackActiveTime + robin.baseAttackPadTime) / 60.0f);
    EXPECT_FLOAT_EQ(selection->statRange->fillAmount, robin.baseAttackRange / 8.0f);
    EXPECT_FLOAT_EQ(selection->statHealth->fillAmount, robin.baseHP / 600.0f);
    EXPECT_FLOAT_EQ(selection->statSpeed->fillAmount, (robin.baseMoveSpeed - 3.0f) / 2.0f);
}

TEST_F(HeroSelecting, MatchmakingCountsFourPlayersInBeforePlayStartsThreeSecondsAfterThePress) {
    Open(7);  // main level 3: two heroes a side
    selection->playbutton->onClick.Invoke();
    EXPECT_EQ(selection->MatchSize, 2);
    EXPECT_TRUE(selection->matchmakingscreen->activeSelf());
    // The player is counted in from the start, hence 1 of 4 right after the press.
    EXPECT_EQ(Loading(), "Finding match...\n1/4");
    EXPECT_EQ(selection->matchpairs[0]->bluename->text, "you");
    for (int k = 0; k < 2; ++k) {
        MatchUpUnit& row = *selection->matchpairs[static_cast<size_t>(k)].get();
        EXPECT_TRUE(row.gameObject().activeSelf());
        // Names must be filled in and hold no space, for both sides of the two rows in use. The
        // third row stays hidden because the match has two heroes a side.
        for (const std::string& name : {row.bluename->text, row.redname->text}) {
            EXPECT_FALSE(name.empty());
            EXPECT_EQ(name.find(' '), std::string::npos) << name;
        }
    }
    EXPECT_FALSE(selection->matchpairs[2]->gameObject().activeSelf());
    Advance(2.5f);
    EXPECT_EQ(Loading(), "Finding match...\n4/4") << "everyone joins half a second before play";
    EXPECT_EQ(GameStateManager::State(), GameState::ReadyUp);
    // Brings the total to 3.05 seconds, just past the three second mark, while at 2.5 seconds the
    // state was still ReadyUp.
    Advance(0.55f);
    EXPECT_EQ(GameStateManager::State(), GameState::Game);
    EXPECT_FALSE(selection->gameObject().activeSelf());
    EXPECT_FALSE(selection->matchmakingscreen->activeSelf());
}

TEST_F(HeroSelecting, ThePlayButtonSpawnsTheHeroesOnceAndALockedChoiceCannotPress) {
    Open(7, true);
    Card(2).select->onClick.Invoke();
    EXPECT_FALSE(selection->playbutton->interactable);
    Card(1).select->onClick.Invoke();
    selection->playbutton->onClick.Invoke();
    // The second press must add nothing: two heroes a side stay two and do not become four.
    selection->playbutton->onClick.Invoke();
    // Two frames are far less than the three second countdown, so the heroes are already there
    // before play starts.
    Frames(2);
    EXPECT_EQ(blue->heroes.size(), 2u);
    EXPECT_EQ(red->heroes.size(), 2u);
    EXPECT_EQ(blue->heroes[0]->combatProfile->heroID, HeroID::Merlin);
    EXPECT_TRUE(blue->heroes[0]->isPlayer);
}

TEST_F(HeroSelecting, PlayAskedForWithoutThePlayButtonStillBringsTheHeroes) {
    Open(5, true);  // main level 1: one hero a side
    // Requests the state directly, skipping the button and its countdown; the heroes must still be
    // spawned and the selection screen must give way to the game panel.
    GameStateManager::RequestSwitch(GameState::Game);
    Frames(2);
    EXPECT_EQ(blue->heroes.size(), 1u);
    EXPECT_EQ(red->heroes.size(), 1u);
    EXPECT_FALSE(selection->gameObject().activeSelf());
    EXPECT_TRUE(ui->gamePanel->activeSelf());
}

}  // namespace
