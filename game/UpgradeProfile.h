#pragma once
#include <vector>

#include "engine/core/Asset.h"
#include "game/UpgradeData.h"

// The upgrade catalogue: what one level of each upgrade is worth and how many levels a hero may take.
class UpgradeProfile : public engine::Asset {
public:
    static constexpr int baseCost = 20;
    static constexpr float costPower = 1.4955f;

    std::vector<UpgradeData> allUpgrades;
    template <class V>
    void Fields(V& v) {
        v("allUpgrades", allUpgrades);
    }

    const UpgradeData* GetUpgradeData(UpgradeType type) const;
    // The type must have an entry.
    float TotalBonusAtLevel(UpgradeType type, int currentLevel) const;
    float TotalBounsAtNextLevel(UpgradeType type, int currentLevel) const;
    bool IsUpgradeable(UpgradeType type, int currentLevel) const;
    static int CostForNextLevel(int currentLevel);
};
