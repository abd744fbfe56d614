/*
 * Follows the timing of creep waves through each team's waveID, from the start of play to the end
 * of the match, and checks the pause control. Short delays are set before the level wakes, then
 * time is advanced to just before and just after a wave is due.
 */
#include "game/Battle.h"

namespace {

class CreepWaves : public Battle {
protected:
    void SetUp() override {
        Battle::SetUp();
        gc->initialSpawnDelay = 2.0f;
        gc->spawnInterval = 5.0f;
        tut->bluWaves = {{0, 0}};
        tut->redWaves = {{0, 0}};
    }
};

TEST_F(CreepWaves, WavesWaitForPlayThenComeAtTheInterval) {
    Wake();
    Advance(3.0f);
    EXPECT_EQ(blue->waveID, 0) << "nothing before play";
    Play();
    // The checks at 1.9 and 2.1 seconds of play enclose the 2 second delay. The next wave is due
    // at 7 seconds and is checked at 7.1.
    Advance(1.9f);
    EXPECT_EQ(blue->waveID, 0);
    Advance(0.2f);
    EXPECT_EQ(blue->waveID, 1);
    EXPECT_EQ(red->waveID, 1);
    EXPECT_FLOAT_EQ(tut->creeptimeleft, 5.0f);
    Advance(5.0f);
    EXPECT_EQ(blue->waveID, 2);
}

TEST_F(CreepWaves, TheRoutineStopsForGoodWhenTheMatchEnds) {
    Wake();
    Play();
    Advance(2.1f);
    ASSERT_EQ(blue->waveID, 1);
    // 5000 damage far exceeds the castle's 1000 health, so the match ends at once with blue as
    // winner.
    red->nexus->TakeDamage(nullptr, 5000);
    ASSERT_EQ(ZELK::GameStateManager::State(), ZELK::GameState::Success);
    Advance(6.0f);
    EXPECT_EQ(blue->waveID, 1);
    ZELK::GameStateManager::RequestSwitch(ZELK::GameState::ReadyUp);
    Play();
    Advance(12.0f);
    EXPECT_EQ(blue->waveID, 1) << "a later return to play brings no more waves";
}

TEST_F(CreepWaves, DontSpawnCreepWavesLetsExactlyOneWaveCome) {
    tut->dontSpawnCreepWaves = true;
    Wake();
    Play();
    // Long enough for six waves at 2, 7, 12, 17, 22 and 27 seconds, so a count of 1 shows that the
    // rest were held back.
    Advance(30.0f);
    EXPECT_EQ(blue->waveID, 1);
}

TEST_F(CreepWaves, DontSpawnCreepMeansNoWaveAtAll) {
    tut->dontSpawnCreep = true;
    Wake();
    Play();
    Advance(10.0f);
    EXPECT_EQ(blue->waveID, 0);
}

TEST_F(CreepWaves, AZeroIntervalSpawnsAWaveEveryFrame) {
    gc->spawnInterval = 0.0f;
    gc->initialSpawnDelay = 0.0f;
    Wake();
    Play();
    Frames(10);
    // Ten frames may give only nine waves, which leaves one frame for the state switch and the
    // routine to start.
    EXPECT_GE(blue->waveID, 9);
}

TEST_F(CreepWaves, PausingTwiceAndResumingOnceLeavesPlayRunning) {
    Wake();
    gc->GamePauseControl(true);
    // Pauses are not counted: a single resume restores a time scale of 1 however often pause was
    // called.
    gc->GamePauseControl(true);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.0f);
    gc->GamePauseControl(false);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
}

}  // namespace
