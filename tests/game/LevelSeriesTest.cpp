/*
 * Plays short runs of levels against a LevelSeries and checks when it reports a win, a loss or a
 * timeout. A test builds a scene with NewLevel and finishes it with End; both go through Step,
 * which advances the app one frame and then lets the series observe the result. The level manager
 * is made once in SetUp and outlives the scenes, so the unlocked level carries over from one to
 * the next, while the state and the panels are new each time.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "game/LevelSeries.h"
#include "game/UIMan.h"
#include "support/EngineTest.h"
#include "zelk/gameplay/level_management/LevelMan.h"
#include "zelk/gameplay/state_management/GameStateManager.h"

namespace {
using ZELK::GameState;
using ZELK::GameStateManager;
using Status = LevelSeries::Status;

// Levels built in code one after another, each with its game state and result panels; the test plays
// the results and shows the panels as the level screens would.
class LevelRun : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::GameObject* holder = engine::GameObject::Create("Level Manager");
        // levelCount is filled in while the holder is inactive, so the manager is activated with
        // the value in place.
        holder->SetActive(false);
        levels = holder->AddComponent<ZELK::LevelMan>();
        levels->levelCount = 6;
        holder->SetActive(true);
    }
    // A fresh level scene (the last one goes), in play.
    void NewLevel() {
        if (level) engine::Destroy(level);
        // This frame is not observed by the series; it separates the destroyed scene from its
        // successor.
        Frames(1);
        level = engine::GameObject::Create("Level");
        level->SetActive(false);
        engine::GameObject::Create("Game State", &level->transform())->AddComponent<GameStateManager>();
        engine::GameObject* hud = engine::GameObject::Create("HUD", &level->transform());
        ui = hud->AddComponent<UIMan>();
        ui->successPanel = engine::GameObject::Create("Success", &hud->transform());
        ui->failPanel = engine::GameObject::Create("Fail", &hud->transform());
        ui->successPanel->SetActive(false);
        ui->failPanel->SetActive(false);
        level->SetActive(true);
        Step();
        GameStateManager::RequestSwitch(GameState::Game);
        Step();
    }
    Status Step() {
        app->Step();
        return series.Observe();
    }
    // Requests the end state first and shows the panel one step later, so the two signals reach
    // the series separately and the returned status is the one after the panel.
    Status End(bool won) {
        GameStateManager::RequestSwitch(won ? GameState::Success : GameState::Fail);
        Status beforeScreen = Step();
        EXPECT_EQ(beforeScreen, Status::Running) << "the run waits for the result screen";
        (won ? ui->successPanel : ui->failPanel)->SetActive(true);
        return Step();
    }

    LevelSeries series{LevelSeries::Options{2, 3, 60}};
    ZELK::LevelMan* levels = nullptr;
    engine::GameObject* level = nullptr;
    UIMan* ui = nullptr;
};

TEST_F(LevelRun, TwoWinsEndTheRunOnceTheSecondSuccessScreenShows) {
    NewLevel();
    EXPECT_EQ(End(true), Status::Running);
    // Moves the manager on, so the second scene reports as level 2. The losing test leaves this
    // out and stays on level 1.
    levels->EvolveToNextLevel();
    NewLevel();
    EXPECT_EQ(End(true), Status::Won);
    EXPECT_EQ(series.report(),
              "level 1: Success after 0.0 s of play, try 1\n"
              "level 2: Success after 0.0 s of play, try 1\n"
              "levels won: 2, last unlocked level index: 2\n");
}

TEST_F(LevelRun, ALevelLostThreeTimesEndsTheRunAtItsThirdFailScreen) {
    for (int attempt = 1; attempt <= 2; ++attempt) {
        NewLevel();
        EXPECT_EQ(End(false), Status::Running) << attempt;
    }
    NewLevel();
    EXPECT_EQ(End(false), Status::Lost);
    EXPECT_EQ(series.failure(), "level 1 was lost 3 times; the run stops there");
}

TEST_F(LevelRun, ATryThatPlaysPastTheLimitTimesOut) {
    NewLevel();
    Status s = Status::Running;
    // The bound of 3660 steps, 61 s at 60 steps a second, ends the loop even if the timeout does
    // not come.
    for (int i = 0; i < 60 * 61 && s == Status::Running; ++i) s = Step();
    EXPECT_EQ(s, Status::TimedOut);
    // Searching backwards from position 0 can match only at the start, so the digits after 60.0
    // are left open.
    EXPECT_EQ(series.failure().rfind("level 1 was still being played after 60.0", 0), 0u) << series.failure();
}

}  // namespace
