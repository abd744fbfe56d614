#pragma once
#include <functional>
#include <string>

#include "game/MatchSummary.h"

namespace engine {
class Application;
}

// Plays one level headless: loads it, starts play once it is ready, steps until the match ends or the
// time limit passes, and sums up what happened.
class MatchRunner {
public:
    struct Options {
        int levelIndex = 4;              // 0-based level index: 0-3 tutorials, 4 on main levels
        float maxGameSeconds = 15 * 60;  // game seconds of play before the run counts as a timeout
        bool startPlay = true;           // request Game once the level is in ReadyUp
        // Called before every frame of play with its number (1 for the first); may be empty.
        std::function<void(int frameOfPlay)> beforeFrame;
        // Asked before every frame of play; false ends the run there (a window that closed). May be empty.
        std::function<bool()> keepPlaying;
    };
    // Needs the running Application, made with the seed and asset folder wanted. Returns false and
    // fills `error` (when given) when the level cannot be loaded.
    static bool Load(engine::Application& app, const Options& options, std::string* error);
    // Load, then play to the end; a load failure comes back as a timeout at 0 s with `error` set.
    static MatchSummary Run(engine::Application& app, const Options& options, std::string* error = nullptr);
    // Steps the loaded level until it leaves Game or the limit passes; starts play first if asked.
    static MatchSummary Play(engine::Application& app, const Options& options);
    // The summary of the loaded level as it stands.
    static MatchSummary Summarize(float gameSeconds, int frames);
};
