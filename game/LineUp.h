#pragma once
#include "game/HeroID.h"
#include "game/HeroSpawnData.h"

// Who plays a match: the authored match-up with the player's hero in the first blue place, or, once the
// main levels outnumber the authored match-ups, a line-up drawn at random that grows with the level.
class LineUp {
public:
    static constexpr float kGeneratedXPReduction = 0.75f;
    static constexpr float kGeneratedDamageReduction = 0.65f;

    // Heroes per team of a generated line-up at main-game level index L: 1 up to 2, 2 up to 7, then 3.
    static int MatchSize(int mainLevelIndex);
    // Draws red then blue for each place; the player's hero takes the first blue place.
    static HeroSpawnData Generated(int matchSize, HeroID player);
    // Puts the player in `authored`'s first blue place, draws a generated line-up, and returns the one the
    // match uses: the generated one when fewer than L match-ups were authored.
    static HeroSpawnData Decide(HeroSpawnData authored, int mainLevelIndex, int authoredCount, HeroID player);
};
