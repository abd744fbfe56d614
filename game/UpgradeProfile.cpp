#include "game/UpgradeProfile.h"

#include <cassert>
#include <cmath>

#include "engine/core/Fields.h"

ENGINE_ASSET(UpgradeProfile);

const UpgradeData* UpgradeProfile::GetUpgradeData(UpgradeType type) const {
    for (const UpgradeData& d : allUpgrades)
        if (d.type == type) return &d;
    return nullptr;
}

float UpgradeProfile::TotalBonusAtLevel(UpgradeType type, int currentLevel) const {
    const UpgradeData* d = GetUpgradeData(type);
    assert(d && "the catalogue has no entry for this upgrade type");
    return d ? d->baseGain * static_cast<float>(currentLevel) : 0.0f;
}

float UpgradeProfile::TotalBounsAtNextLevel(UpgradeType type, int currentLevel) const {
    const UpgradeData* d = GetUpgradeData(type);
    assert(d && "the catalogue has no entry for this upgrade type");
    return d ? d->baseGain * static_cast<float>(currentLevel + 1) : 0.0f;
}

bool UpgradeProfile::IsUpgradeable(UpgradeType type, int currentLevel) const {
    const UpgradeData* d = GetUpgradeData(type);
    assert(d && "the catalogue has no entry for this upgrade type");
    return d && (d->upgradelimit <= 0 || currentLevel < d->upgradelimit);
}

int UpgradeProfile::CostForNextLevel(int currentLevel) {
    float p = std::pow(costPower, static_cast<float>(currentLevel));
    float c = p * static_cast<float>(baseCost);
    return static_cast<int>(std::nearbyint(c));
}
