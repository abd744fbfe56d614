#pragma once
#include <cstdint>
#include <string>

// What the player or a test asked for on the command line.
struct CommandLine {
    // Level indices run 0..kMaxLevelIndex; past the built levels the main levels repeat.
    static constexpr int kMaxLevelIndex = 999999;
    // Game seconds a headless level may last at most (a day).
    static constexpr double kMaxGameSeconds = 86400;
    static constexpr int kMaxFrames = 100000000;
    // Levels a --levels run may aim to win, and the tries it gives each level.
    static constexpr int kMaxLevels = 10000;
    static constexpr int kTriesPerLevel = 3;

    bool headless = false;
    bool autoplay = false;
    bool offscreen = false;
    bool help = false;
    uint32_t seed = 1;
    bool seedGiven = false;
    int level = -1;   // -1: the saved progress decides
    int levels = -1;  // > 0: play from the saved progress until this many levels are won
    int frames = -1;  // -1: until the level ends (headless) or the window closes
    double maxGameSeconds = 1800;
    std::string dataDir;
    std::string assetDir;
    std::string scene;  // a scene under assets/scenes/, by name without ".json"; empty: the build's scenes
    std::string hero;   // robin, merlin or arthur; empty: the saved choice
    std::string logLevel = "info";
    int screenWidth = 1080;
    int screenHeight = 1920;
    bool screenGiven = false;
    std::string screenshot;
    int atFrame = -1;
    bool stateHash = false;  // print a hash of the simulation state every game second and at the end
    std::string record;      // write a recording of the run here when it ends
    std::string replay;      // play this recording back

    // Parses argv; on a bad flag returns false with one error line naming it in `error`.
    static bool Parse(int argc, char** argv, CommandLine& out, std::string* error);
    static std::string Usage();
    // A scene name stays inside assets/scenes: letters, digits, '_', '-', and '/' between parts.
    static bool IsSceneName(const std::string& name);
};
