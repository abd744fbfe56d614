/*
 * Checks the stored upgrade catalogue, the meaning of its level limits and the prices of the
 * levels. The first test reads the real data file, so a change of balance there can fail it; the
 * others use values of their own.
 */
#include <gtest/gtest.h>

#include "engine/core/Asset.h"
#include "game/UpgradeProfile.h"
#include "support/EngineTest.h"

namespace {

class UpgradeCatalogue : public EngineTest {};

TEST_F(UpgradeCatalogue, TheStoredCatalogueHoldsOneEntryPerTypeWithLinearBonuses) {
    auto* p = engine::LoadAsset<UpgradeProfile>("profiles/upgrades.json");
    ASSERT_NE(p, nullptr);
    ASSERT_EQ(p->allUpgrades.size(), 9u);
    // Takes LifeSteal as the last type; one added after it would not be looked up here.
    for (int t = 0; t <= static_cast<int>(UpgradeType::LifeSteal); ++t)
        EXPECT_NE(p->GetUpgradeData(static_cast<UpgradeType>(t)), nullptr);
    // Damage grows by 0.12 per level: 3 * 0.12 = 0.36, and 0.48 for the next.
    EXPECT_FLOAT_EQ(p->TotalBonusAtLevel(UpgradeType::Damage, 3), 0.36f);
    EXPECT_FLOAT_EQ(p->TotalBounsAtNextLevel(UpgradeType::Damage, 3), 0.48f);
    // The limit is 3, so level 2 can still rise and level 3 cannot.
    EXPECT_TRUE(p->IsUpgradeable(UpgradeType::ChainLightning, 2));
    EXPECT_FALSE(p->IsUpgradeable(UpgradeType::ChainLightning, 3));
}

TEST_F(UpgradeCatalogue, NoLimitMeansEveryLevelIsUpgradeable) {
    UpgradeProfile p;
    // A limit of 0 and one of -1 both mean no limit.
    p.allUpgrades = {UpgradeData{UpgradeType::Health, "", 0, 0.1f, ""},
                     UpgradeData{UpgradeType::Shield, "", -1, 0, ""}};
    EXPECT_TRUE(p.IsUpgradeable(UpgradeType::Health, 50));
    EXPECT_TRUE(p.IsUpgradeable(UpgradeType::Shield, 50));
}

TEST_F(UpgradeCatalogue, TheCostCurveRoundsItsFloatProduct) {
    const int expected[] = {20, 30, 45, 67, 100, 150, 224, 335, 500, 748, 1119, 1674};
    for (int level = 0; level < 12; ++level)
        EXPECT_EQ(UpgradeProfile::CostForNextLevel(level), expected[level]) << level;
}

}  // namespace
