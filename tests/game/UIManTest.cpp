/*
 * Takes a small level built in code through its start, win, loss and button presses, and checks
 * the screens, the stored unlock, the notices recorded by the publisher SDK and the level loads.
 * Build() must come before Wake(): it assembles the manager and the still inactive level, and
 * Wake() then activates the level and runs one frame. Tests change the state through
 * GameStateManager or invoke button clicks, then step time across the delays. Listeners added in
 * Build() collect loads and count the success and fail screens.
 */
#include <gmock/gmock.h>

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/storage/PublisherSdk.h"
#include "engine/storage/StorageService.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/UIMan.h"
#include "support/EngineTest.h"
#include "zelk/assets/ui/scripts/BarUI.h"
#include "zelk/game_type_management/BuildSpecManager.h"
#include "zelk/gameplay/level_management/LevelMan.h"
#include "zelk/gameplay/state_management/GameStateManager.h"

namespace {
using engine::GameObject;
using Kind = engine::PublisherSdk::NoticeKind;
using ZELK::GameState;
using ZELK::GameStateManager;

// A level at displayed number 6 (index 5) with the level screens built in code: game, success and fail
// panels, next and restart buttons, a title, and a tap-to-start button when asked for.
class LevelScreens : public EngineTest {
protected:
    void Build(bool withTapButton,
               ZELK::BuildSpecManager::BuildType build = ZELK::BuildSpecManager::BuildType::PRODUCTION) {
        GameObject* holder = GameObject::Create("Level Manager");
        // The holder stays inactive until the counts and the build type are set, so its components
        // start up with these values and not with their defaults.
        holder->SetActive(false);
        levels = holder->AddComponent<ZELK::LevelMan>();
        // The level under test is also the last of the six, yet going on from it is still expected
        // to load number 7.
        levels->levelCount = 6;
        levels->TutorialLevelCount = 4;
        levels->forceLevelNumber = 6;
        GameObject* spec = GameObject::Create("Build Spec", &holder->transform());
        spec->AddComponent<ZELK::BuildSpecManager>()->buildType = build;
        // The manager is activated before the level is even created, so it is ready when the
        // level's screens wake.
        holder->SetActive(true);
        loadToken = ZELK::GameLevelManager::onLevelLoaded.Add([this](int n) { loads.push_back(n); });

        level = GameObject::Create("Level");
        // Kept inactive while the panels and buttons are wired up; Wake() switches it on once
        // every field is filled.
        level->SetActive(false);
        GameObject::Create("Game State", &level->transform())->AddComponent<GameStateManager>();
        GameObject* hud = GameObject::Create("HUD", &level->transform());
        GameObject* game = GameObject::Create("Game", &hud->transform());
        GameObject* success = GameObject::Create("Success", &hud->transform());
        GameObject* fail = GameObject::Create("Fail", &hud->transform());
        ui = hud->AddComponent<UIMan>();
        ui->gamePanel = game;
        ui->successPanel = success;
        ui->failPanel = fail;
        ui->nextButton = GameObject::Create("Next", &success->transform())->AddComponent<engine::Button>();
        ui->restartButton = GameObject::Create("Restart", &fail->transform())->AddComponent<engine::Button>();
        ui->continueButton =
            GameObject::Create("Continue", &game->transform())->AddComponent<engine::Button>();
        ui->progressionBar = GameObject::Create("Progress", &game->transform())->AddComponent<ZELK::BarUI>();
        ui->levelTitle = GameObject::Create("Title", &hud->transform())->AddComponent<engine::Text>();
        // Without this branch the button field stays unset, and the level then starts play by
        // itself.
        if (withTapButton) {
            ui->tapToStartButton =
                GameObject::Create("Tap", &hud->transform())->AddComponent<engine::Button>();
            ui->taptToStartTextObject = GameObject::Create("Prompt", &ui->tapToStartButton->transform());
        }
        // Counted rather than flagged, so that a screen shown twice would be noticed.
        ui->onSuccessShow.Add([this] { ++successShown; });
        ui->onFailShow.Add([this] { ++failShown; });
    }
    void TearDown() override {
        // The event is global and its listener captures this fixture, so it must go before the
        // fixture does; otherwise a load in a later test would call into a destroyed object.
        ZELK::GameLevelManager::onLevelLoaded.Remove(loadToken);
        EngineTest::TearDown();
    }
    void Wake() {
        level->SetActive(true);
        Frames(1);
    }
    void Advance(float seconds) {
        // Steps by game time rather than by a frame count. The small tolerance in the loop keeps
        // float rounding from adding one more frame.
        float until = engine::Time::time() + seconds;
        while (engine::Time::time() < until - 1e-4f) app->Step();
    }
    static std::vector<Kind> Notices() {
        std::vector<Kind> kinds;
        for (const auto& n : engine::StorageService::Current().sdk().RecordedNotices()) {
            // Checked here so that each test that reads the notices also checks their level
            // number; the tests themselves compare only the kinds, in the order sent.
            EXPECT_EQ(n.level, 6) << "the displayed level number";
            kinds.push_back(n.kind);
        }
        return kinds;
    }
    // Reads the object's own flag, so a hidden parent does not make a panel count as hidden.
    static bool Shown(const engine::Ref<GameObject>& o) { return o->activeSelf(); }

    ZELK::LevelMan* levels = nullptr;
    GameObject* level = nullptr;
    UIMan* ui = nullptr;
    std::vector<int> loads;
    engine::Event<int>::Token loadToken = 0;
    int successShown = 0, failShown = 0;
};

TEST_F(LevelScreens, ALevelWithNeitherSelectionNorTapButtonStartsPlayInItsFirstFrame) {
    Build(false);
    Wake();
    EXPECT_EQ(GameStateManager::State(), GameState::Game);
    EXPECT_EQ(ui->levelTitle->text, "Level 6");
    EXPECT_TRUE(Shown(ui->gamePanel));
    EXPECT_THAT(Notices(), ::testing::ElementsAre(Kind::LevelStarted));
}

TEST_F(LevelScreens, TheTapToStartButtonWaitsForItsPressAndThenHides) {
    Build(true);
    Wake();
    // Half a second without a press must leave the level waiting.
    Frames(30);
    EXPECT_EQ(GameStateManager::State(), GameState::ReadyUp);
    EXPECT_TRUE(ui->tapToStartButton->gameObject().activeSelf());
    EXPECT_TRUE(Shown(ui->taptToStartTextObject));
    EXPECT_FALSE(Shown(ui->gamePanel));
    // The click takes effect within the call: the state and the panels are checked with no frame
    // in between.
    ui->tapToStartButton->onClick.Invoke();
    EXPECT_EQ(GameStateManager::State(), GameState::Game);
    EXPECT_FALSE(ui->tapToStartButton->gameObject().activeSelf());
    EXPECT_TRUE(Shown(ui->gamePanel));
}

TEST_F(LevelScreens, AWinUnlocksTheNextLevelAtOnceAndShowsTheSuccessScreenAfterTheDelay) {
    Build(false);
    Wake();
    GameStateManager::RequestSwitch(GameState::Success);
    // Winning index 5 unlocks index 6. This is read before any frame runs, so the unlock cannot
    // depend on the delayed screen.
    EXPECT_EQ(levels->lastUnlockedIndex->value(), 6) << "unlocked at the moment of the win";
    EXPECT_FALSE(Shown(ui->successPanel));
    // Brackets the delay: still hidden 1.15 seconds after the win, shown by 1.25.
    Advance(1.15f);
    EXPECT_FALSE(Shown(ui->successPanel));
    EXPECT_EQ(successShown, 0);
    Advance(0.1f);
    EXPECT_TRUE(Shown(ui->successPanel));
    EXPECT_FALSE(Shown(ui->gamePanel));
    EXPECT_FALSE(Shown(ui->failPanel));
    // Runs well past the delay to show that the screen event and the completion notice each come
    // once.
    Advance(3.0f);
    EXPECT_EQ(successShown, 1);
    EXPECT_THAT(Notices(), ::testing::ElementsAre(Kind::LevelStarted, Kind::LevelCompleted));
}

TEST_F(LevelScreens, LeavingTheLevelDuringTheDelayKeepsTheUnlockAndSendsNoNotice) {
    Build(false);
    Wake();
    GameStateManager::RequestSwitch(GameState::Success);
    // The level manager sits on a separate object outside the level, so only the screens and their
    // pending delay go away.
    engine::Destroy(level);
    Advance(2.0f);
    // Read from the stored preferences, which shows that the unlock was saved and not just held in
    // memory.
    EXPECT_EQ(engine::PlayerPrefs::GetInt("LAST_UNLOCKED_INDEX", 0), 6);
    EXPECT_EQ(successShown, 0);
    // The completion notice goes out with the success screen, not with the win, so leaving early
    // means it is never sent.
    EXPECT_THAT(Notices(), ::testing::ElementsAre(Kind::LevelStarted));
}

TEST_F(LevelScreens, ALossShowsTheFailScreenAfterTheDelayAndUnlocksNothing) {
    Build(false);
    Wake();
    GameStateManager::RequestSwitch(GameState::Fail);
    Advance(1.15f);
    EXPECT_FALSE(Shown(ui->failPanel));
    Advance(0.1f);
    EXPECT_TRUE(Shown(ui->failPanel));
    EXPECT_FALSE(Shown(ui->gamePanel));
    Advance(2.0f);
    EXPECT_EQ(failShown, 1);
    // The value stays at 5, the index of the level being played.
    EXPECT_EQ(levels->lastUnlockedIndex->value(), 5);
    EXPECT_THAT(Notices(), ::testing::ElementsAre(Kind::LevelStarted, Kind::LevelFailed));
}

TEST_F(LevelScreens, NextGoesOnToTheFollowingLevelAndRestartReplaysThisOne) {
    Build(false);
    Wake();
    ui->restartButton->onClick.Invoke();
    EXPECT_THAT(loads, ::testing::ElementsAre(6));
    // Next is pressed straight after the win, without waiting for the success screen; the unlock
    // has already happened by then.
    GameStateManager::RequestSwitch(GameState::Success);
    ui->nextButton->onClick.Invoke();
    EXPECT_THAT(loads, ::testing::ElementsAre(6, 7));
    // Loads report displayed numbers while the manager keeps an index, so displayed level 7 is
    // index 6.
    EXPECT_EQ(levels->currentLevelIndex->value(), 6);
}

// A creative build runs on its own screen size, which the build switch checks.
class CreativeLevelScreens : public LevelScreens {
protected:
    engine::ApplicationOptions Options() override {
        engine::ApplicationOptions o;
        o.screenWidth = 1080;
        o.screenHeight = 1350;
        return o;
    }
};

TEST_F(CreativeLevelScreens, ACreativeBuildLoadsTheNextLevelFivePointTwoSecondsAfterTheWinWithoutAScreen) {
    Build(false, ZELK::BuildSpecManager::BuildType::CREATIVE_0);
    Wake();
    EXPECT_EQ(ui->levelTitle->text, "") << "no title outside gameplay builds";
    GameStateManager::RequestSwitch(GameState::Success);
    // Stops just short of the 5.2 seconds, when nothing may have loaded yet.
    Advance(5.15f);
    EXPECT_THAT(loads, ::testing::IsEmpty());
    EXPECT_FALSE(Shown(ui->successPanel));
    EXPECT_EQ(successShown, 0);
    // Steps frame by frame and stops at the first load, so the check sees just that one. The 0.2
    // second limit ends the loop if no load ever comes.
    float start = engine::Time::time();
    while (loads.empty() && engine::Time::time() - start < 0.2f) app->Step();
    EXPECT_THAT(loads, ::testing::ElementsAre(7));
    EXPECT_THAT(Notices(), ::testing::ElementsAre(Kind::LevelStarted))
        << "no result notices in creative builds";
}

TEST_F(LevelScreens, TheContinueButtonComesWithTheFirstProgressUpdateAndWinsTheLevel) {
    Build(false);
    Wake();
    EXPECT_FALSE(ui->progressionBar->gameObject().activeSelf());
    EXPECT_FALSE(ui->continueButton->gameObject().activeSelf());
    int clicked = 0;
    ui->onContinueButtonClicked.Add([&] { ++clicked; });
    // Enabling the progression shows the bar alone; the continue button waits for the first
    // update, even though a starting value is given here.
    ui->EnableProgression(0.0f);
    EXPECT_TRUE(ui->progressionBar->gameObject().activeSelf());
    ui->UpdateProgression(0.25f);
    EXPECT_TRUE(ui->continueButton->gameObject().activeSelf());
    ui->continueButton->onClick.Invoke();
    // The click does three things within the call: it raises the event, hides the button again and
    // wins the level.
    EXPECT_EQ(clicked, 1);
    EXPECT_FALSE(ui->continueButton->gameObject().activeSelf());
    EXPECT_EQ(GameStateManager::State(), GameState::Success);
}

}  // namespace
