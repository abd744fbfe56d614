#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/input/Input.h"

// A recorded run: what it started from, the pointer wherever it changed (with the frame that saw it),
// and where the run ended. --record writes one when the run ends; --replay plays it back and checks
// that the run ends in the same state. The file is plain text, one fact a line; floats are written
// with enough digits to come back bit for bit.
struct Replay {
    // How the run went: a level played to its result, a scene stepped a number of frames, or the
    // window's loop (which starts a ready level by itself).
    enum class Flow { Level, Frames, Window };

    struct PointerChange {
        int frame = 0;  // the frame that first saw this pointer [>= 1]
        engine::PointerSample sample;
    };

    Flow flow = Flow::Level;
    uint32_t seed = 1;
    int level = -1;     // -1: none (a scene, or the saved progress)
    std::string scene;  // empty: the build's scenes
    std::string hero;   // empty: the saved choice
    int screenWidth = 1080;
    int screenHeight = 1920;
    double maxGameSeconds = 1800;
    std::vector<PointerChange> pointer;  // ascending frames
    int frames = 0;                      // the frame count when the run ended
    uint64_t stateHash = 0;              // the state when the run ended

    // Writes through a temporary file, so a failed write leaves no half recording behind.
    bool Save(const std::string& path, std::string* error) const;
    // On a bad file, false with one line naming the file, the line number and what is wrong.
    static bool Load(const std::string& path, Replay& out, std::string* error);
};
