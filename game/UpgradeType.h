#pragma once
#include "engine/core/Enum.h"

enum class UpgradeType : int {
    Damage = 0,
    AttackSpeed = 1,
    Health = 2,
    MovementSpeed = 3,
    FireBall = 4,
    ChainLightning = 5,
    FrostSlow = 6,
    Shield = 7,
    LifeSteal = 8,
};

ENGINE_ENUM(UpgradeType, {"Damage", UpgradeType::Damage}, {"AttackSpeed", UpgradeType::AttackSpeed},
            {"Health", UpgradeType::Health}, {"MovementSpeed", UpgradeType::MovementSpeed},
            {"FireBall", UpgradeType::FireBall}, {"ChainLightning", UpgradeType::ChainLightning},
            {"FrostSlow", UpgradeType::FrostSlow}, {"Shield", UpgradeType::Shield},
            {"LifeSteal", UpgradeType::LifeSteal});
