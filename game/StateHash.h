#pragma once
#include <cstdint>
#include <string>

// A fingerprint of the simulation as it stands: time, the random generator, the game state, both
// rosters (every unit's place, turn, health and life) and the projectiles in flight. What only a picture
// needs (bars, texts, effects, the camera) is left out, so a run hashes the same drawn or headless.
// Two runs of one build agree frame by frame when they are deterministic; so should two builds.
class StateHash {
public:
    static uint64_t Of();
    // Sixteen lower-case hexadecimal digits.
    static std::string Hex(uint64_t hash);
};
