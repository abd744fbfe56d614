#include <gmock/gmock.h>

#include "engine/core/GameObject.h"
#include "support/EngineTest.h"
#include "zelk/gameplay/state_management/GameStateManager.h"

using namespace engine;
using ZELK::GameState;
using ZELK::GameStateManager;

class GameStateSwitching : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        GameObject::Create("Game State")->AddComponent<GameStateManager>();
    }
};

TEST_F(GameStateSwitching, StartsInReadyUpWithNothingDecided) {
    EXPECT_EQ(GameStateManager::State(), GameState::ReadyUp);
    EXPECT_FALSE(GameStateManager::inGame());
    EXPECT_FALSE(GameStateManager::isGameOver());
    EXPECT_FALSE(GameStateManager::hasWon());
}

TEST_F(GameStateSwitching, OnlyTheFiveDefinedSwitchesAreTaken) {
    struct Step {
        GameState request;
        GameState after;
    };
    const Step steps[] = {
        {GameState::Success, GameState::ReadyUp}, {GameState::ReadyUp, GameState::ReadyUp},
        {GameState::Game, GameState::Game},       {GameState::Game, GameState::Game},
        {GameState::ReadyUp, GameState::Game},    {GameState::Fail, GameState::Fail},
        {GameState::Success, GameState::Fail},    {GameState::ReadyUp, GameState::ReadyUp},
        {GameState::Game, GameState::Game},       {GameState::Success, GameState::Success},
        {GameState::Fail, GameState::Success},    {GameState::ReadyUp, GameState::ReadyUp},
    };
    for (const Step& s : steps) {
        GameStateManager::RequestSwitch(s.request);
        EXPECT_EQ(GameStateManager::State(), s.after) << "after requesting " << EnumName(s.request);
    }
    EXPECT_TRUE(log.Contains(LogLevel::Info, "Transition Denied! Fail=>Success"));
    EXPECT_TRUE(log.Contains(LogLevel::Info, "<color=#660088>Switching from Game to Fail</color>"));
}

TEST_F(GameStateSwitching, GameOverFlagsFollowTheResult) {
    GameStateManager::RequestSwitch(GameState::Game);
    EXPECT_TRUE(GameStateManager::inGame());
    GameStateManager::RequestSwitch(GameState::Fail);
    EXPECT_TRUE(GameStateManager::isGameOver());
    EXPECT_FALSE(GameStateManager::hasWon());
    GameStateManager::RequestSwitch(GameState::Success);
    EXPECT_FALSE(GameStateManager::hasWon()) << "the first result wins";
}

TEST_F(GameStateSwitching, EntryCallbacksAttachedWhileWakingRunOnTheFirstFrameAndAgainOnReturn) {
    int setups = 0;
    GameStateManager::stateAccess()->AddStateEntryCallback(GameState::ReadyUp, [&] {
        ++setups;
        GameStateManager::RequestSwitch(GameState::Game);  // a level that needs no tap starts at once
    });
    EXPECT_EQ(setups, 0);
    Frames(1);
    EXPECT_EQ(setups, 1);
    EXPECT_EQ(GameStateManager::State(), GameState::Game);
    GameStateManager::RequestSwitch(GameState::Success);
    GameStateManager::RequestSwitch(GameState::ReadyUp);
    EXPECT_EQ(setups, 2);
    EXPECT_EQ(GameStateManager::State(), GameState::Game);
}
