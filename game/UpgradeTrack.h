#pragma once
#include "game/UpgradeType.h"

// A hero's level in one upgrade type; its bonus comes from the match's upgrade catalogue.
struct UpgradeTrack {
    UpgradeType type = UpgradeType::Damage;
    int level = 0;

    float BonusFraction() const;
    float BonusFractionAtNextLevel() const;
    bool Upgradeable() const;
};
