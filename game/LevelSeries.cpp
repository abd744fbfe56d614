/*
 * Polls the game state frame by frame and turns its changes into win and loss counts. Observe
 * follows one GameStateManager at a time and hands the first result seen under it to OnResult,
 * which counts it and writes the report line. The run ends a little later, when the matching
 * screen is visible, and from then on the status no longer changes.
 */
#include "game/LevelSeries.h"

#include <cstdio>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "game/UIMan.h"
#include "zelk/gameplay/level_management/GameLevelManager.h"
#include "zelk/gameplay/state_management/GameStateManager.h"

namespace {
using ZELK::GameState;
using ZELK::GameStateManager;

bool Shown(const engine::Ref<engine::GameObject>& panel) {
    engine::GameObject* p = panel.get();
    return p && p->activeInHierarchy();
}

std::string Seconds(float s) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1f", static_cast<double>(s));
    return buf;
}
}  // namespace

LevelSeries::Status LevelSeries::Observe() {
    if (status_ != Status::Running) return status_;
    GameStateManager* gsm = GameStateManager::Instance();
    if (!gsm) return status_;
    // A new manager instance marks a new try. Without resetting both flags here, the next try's
    // result would be skipped as already counted and its clocks would not restart.
    if (gsm != watched_.get()) {
        watched_ = gsm;
        resultCounted_ = false;
        playing_ = false;
        ZELK::GameLevelManager* m = ZELK::GameLevelManager::Instance();
        level_ = m ? m->LevelNumberCurrent() : 0;
    }
    GameState state = GameStateManager::State();
    // Taken only on the first frame seen in Game, so leaving Game and coming back within a try
    // does not restart the clocks.
    if (state == GameState::Game && !playing_) {
        playing_ = true;
        playStart_ = engine::Time::time();
        realStart_ = engine::Time::unscaledTime();
    }
    if ((state == GameState::Success || state == GameState::Fail) && !resultCounted_) {
        resultCounted_ = true;
        OnResult(state == GameState::Success);
    }
    UIMan* screens = UIMan::Instance();
    // OnResult may have raised won_ just above, yet the status stays Running until the success
    // panel is visible. With no UIMan there is nothing to wait for.
    if (won_ >= options_.levelsToWin && (!screens || Shown(screens->successPanel))) {
        status_ = Status::Won;
        ZELK::GameLevelManager* m = ZELK::GameLevelManager::Instance();
        report_ += "levels won: " + std::to_string(won_) +
                   ", last unlocked level index: " + std::to_string(m ? m->lastUnlockedIndex->value() : -1) +
                   "\n";
        return status_;
    }
    if (!failure_.empty() && (!screens || Shown(screens->failPanel))) return status_ = Status::Lost;
    // Scaled time stands still in a pause, so real time is checked too: a limit of 1800 s of play
    // allows 7200 s of real time.
    float played = engine::Time::time() - playStart_, real = engine::Time::unscaledTime() - realStart_;
    if (playing_ && state == GameState::Game &&
        (played > options_.maxGameSecondsPerLevel || real > options_.maxGameSecondsPerLevel * 4)) {
        failure_ = "level " + std::to_string(level_) + " was still being played after " + Seconds(played) +
                   " s of play";
        return status_ = Status::TimedOut;
    }
    return status_;
}

void LevelSeries::OnResult(bool success) {
    // A level not lost before starts from a zero entry, so its first result is try 1; after two
    // fails the next one is try 3.
    int tries = fails_[level_] + 1;
    report_ += "level " + std::to_string(level_) + ": " + (success ? "Success" : "Fail") + " after " +
               Seconds(playing_ ? engine::Time::time() - playStart_ : 0.0f) + " s of play, try " +
               std::to_string(tries) + "\n";
    if (success) {
        ++won_;
        return;
    }
    // With maxTries 3 the third fail of the same level sets failure_, which Observe reads as the
    // end of the run.
    if (++fails_[level_] >= options_.maxTries)
        failure_ = "level " + std::to_string(level_) + " was lost " + std::to_string(fails_[level_]) +
                   " times; the run stops there";
}
