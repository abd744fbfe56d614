#pragma once
#include <string>
#include <vector>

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
    struct Hero {
        std::string name;  // Robin, Merlin, Arthur
        std::string team;  // blue, red
        int level = 1;
        int kills = 0;
        int deaths = 0;
        std::string upgrades;  // type:level of every track taken, in track order; "none" when none
        bool operator==(const Hero&) const = default;
    };
    Result result = Result::Timeout;
    float gameSeconds = 0.0f;  // from the start of play to the end (or the limit)
    int frames = 0;
    Team blue;
    Team red;
    std::vector<Hero> heroes;  // blue's in spawn order, then red's

    static const char* ResultName(Result r);
    // One line per fact, for the executable's output.
    std::string ToText() const;
    bool operator==(const MatchSummary&) const = default;
};
