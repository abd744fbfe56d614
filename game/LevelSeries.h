#pragma once
#include <map>
#include <string>

#include "engine/core/Object.h"

namespace ZELK {
class GameStateManager;
}

// Watches a run through the build's levels from the saved progress, as the level screens play them:
// counts the levels won and the tries of each, and says when the run is over. It only looks: someone
// (a person, the built-in player) taps the screens. Call Observe after every frame.
class LevelSeries {
public:
    struct Options {
        int levelsToWin = 1;                  // [>= 1]
        int maxTries = 3;                     // [>= 1] fails of one level that end the run
        float maxGameSecondsPerLevel = 1800;  // [s of play, > 0] of one try
    };
    enum class Status { Running, Won, Lost, TimedOut };

    explicit LevelSeries(Options options) : options_(options) {}

    // Won once the success screen of the last level needed shows; Lost once a level's last fail
    // screen shows; TimedOut when one try plays past the limit (or, paused, past four times the limit
    // of real time).
    Status Observe();
    Status status() const { return status_; }
    int won() const { return won_; }
    // One line per result ("level 5: Success after 212.4 s of play, try 1"), then the closing line.
    const std::string& report() const { return report_; }
    // Why the run stopped short; empty while running or once won.
    const std::string& failure() const { return failure_; }

private:
    void OnResult(bool success);
    Options options_;
    Status status_ = Status::Running;
    engine::Ref<ZELK::GameStateManager> watched_;
    bool resultCounted_ = false;
    bool playing_ = false;
    float playStart_ = 0;
    float realStart_ = 0;
    int level_ = -1;  // the displayed number of the level watched
    int won_ = 0;
    std::map<int, int> fails_;  // by displayed level number
    std::string report_;
    std::string failure_;
};
