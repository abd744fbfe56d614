#pragma once
#include <optional>
#include <string>

// What the player or a test asked for on the command line.
struct CommandLine {
    bool headless = false;
    bool autoplay = false;
    bool offscreen = false;
    bool help = false;
    uint32_t seed = 1;
    bool seedGiven = false;
    int level = -1;  // -1: the saved progress decides
    int frames = -1;  // -1: until the level ends (headless) or the window closes
    double maxGameSeconds = 1800;
    std::string dataDir;
    std::string assetDir;
    int screenWidth = 1080;
    int screenHeight = 1920;
    bool screenGiven = false;
    std::string screenshot;
    int atFrame = -1;

    // Parses argv; on a bad flag returns an error line naming it.
    static std::optional<std::string> Parse(int argc, char** argv, CommandLine& out);
    static const char* Usage();
};
