#pragma once
#include <string>

// What a headless match came to.
struct MatchSummary {
    enum class Result { Success, Fail, Timeout };
    struct Team {
        int waves = 0;       // waves spawned
        int spawned = 0;     // units that joined the roster: placed, spawned, respawned
        int killed = 0;      // units that died
        int alive = 0;       // units on the roster at the end
        int structures = 0;  // towers and castle still standing
        bool operator==(const Team&) const = default;
    };
    Result result = Result::Timeout;
    float gameSeconds = 0.0f;  // from the start of play to the end (or the limit)
    int frames = 0;
    Team blue;
    Team red;

    static const char* ResultName(Result r);
    // One line per fact, for the executable's output.
    std::string ToText() const;
    bool operator==(const MatchSummary&) const = default;
};
