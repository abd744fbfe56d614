/*
 * Checks the static Currency front, whose starting balances and spending rules depend on the build
 * type of a BuildSpecManager in the scene. A test that needs a given build must create that
 * manager before its first balance is read, because the first read fixes the starting amount. A
 * production build really takes money away, while a QA build reports success and keeps the
 * balance.
 */
#include <gmock/gmock.h>

#include "engine/core/GameObject.h"
#include "engine/storage/PlayerPrefs.h"
#include "support/EngineTest.h"
#include "zelk/game_type_management/BuildSpecManager.h"
#include "zelk/gameplay/economy/Currency.h"

using namespace engine;
using ::testing::ElementsAre;
using ZELK::BuildSpecManager;
using ZELK::Currency;
using ZELK::CurrencyType;
using BuildType = ZELK::BuildSpecManager::BuildType;

namespace {
class CurrencyFront : public EngineTest {
protected:
    // The object is inactive while the component is added and given its type, so the manager first
    // becomes active with the right type in place.
    static void Build(BuildType type) {
        GameObject* go = GameObject::Create("Build Spec");
        go->SetActive(false);
        go->AddComponent<BuildSpecManager>()->buildType = type;
        go->SetActive(true);
    }
};
}  // namespace

TEST_F(CurrencyFront, AFreshStoreInAReleasedBuildStartsAtTheBookValues) {
    Build(BuildType::PRODUCTION);
    EXPECT_EQ(Currency::Balance(CurrencyType::COIN), 0);
    EXPECT_EQ(Currency::Balance(CurrencyType::STAR), 100);
    EXPECT_EQ(Currency::Balance(CurrencyType::LVL), 1);
    EXPECT_EQ(Currency::Balance(CurrencyType::XP), 0);
    // The reads above have already written the starting amounts, although nothing was earned or
    // spent.
    EXPECT_EQ(PlayerPrefs::GetString("BALANCE_CurrencyType_COIN"), "0");
    EXPECT_EQ(PlayerPrefs::GetString("BALANCE_CurrencyType_STAR"), "100");
    EXPECT_EQ(PlayerPrefs::GetString("BALANCE_CurrencyType_LVL"), "1");
    EXPECT_EQ(PlayerPrefs::GetString("BALANCE_CurrencyType_XP"), "0");
}

TEST_F(CurrencyFront, WithNoBuildManagerCoinsStartAtFiveHundred) {
    // Build is not called here, so there is no manager to ask and the coin balance falls back to a
    // start of its own.
    EXPECT_EQ(Currency::Balance(CurrencyType::COIN), 500);
}

TEST_F(CurrencyFront, SpendingTakesNoMoreThanTheBalance) {
    Build(BuildType::PRODUCTION);
    // Earn and Spend without a currency act on COIN, as the balance checks show.
    Currency::Earn(30);
    EXPECT_FALSE(Currency::Spend(30.5));
    EXPECT_EQ(Currency::Balance(CurrencyType::COIN), 30);
    EXPECT_TRUE(Currency::Spend(30));
    EXPECT_EQ(Currency::Balance(CurrencyType::COIN), 0);
    Currency::Transaction(CurrencyType::STAR, -40);
    // 100 - 40 leaves 60, and taking 61 more would give -1, so the second transaction is dropped
    // whole and 60 remains.
    Currency::Transaction(CurrencyType::STAR, -61);
    EXPECT_EQ(Currency::Balance(CurrencyType::STAR), 60);
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(CurrencyFront, AQualityAssuranceBuildNeverTakesAnythingAway) {
    Build(BuildType::QA);
    EXPECT_EQ(Currency::Balance(CurrencyType::COIN), 5000);
    // The amount is far above the 5000 held, so success here means that the balance was never
    // consulted or reduced.
    EXPECT_TRUE(Currency::Spend(CurrencyType::COIN, 1e9));
    EXPECT_TRUE(Currency::Spend(CurrencyType::STAR, 10)) << "every currency of the book";
    Currency::Transaction(CurrencyType::COIN, -100);
    EXPECT_EQ(Currency::Balance(CurrencyType::COIN), 5000);
    EXPECT_EQ(Currency::Balance(CurrencyType::STAR), 100);
    // Just the decreases are held back: a positive transaction still counts, giving 5000 + 25.
    Currency::Transaction(CurrencyType::COIN, 25);
    EXPECT_EQ(Currency::Balance(CurrencyType::COIN), 5025);
}

TEST_F(CurrencyFront, NegativeOrNonFiniteAmountsToSpendOrEarnAreRefused) {
    Build(BuildType::QA);
    // In this build valid spending succeeds, so the false result shows that the amount is checked
    // before the build's exemption applies.
    EXPECT_FALSE(Currency::Spend(CurrencyType::COIN, -50)) << "spending a negative amount would earn";
    Currency::Earn(CurrencyType::COIN, -50);  // earning one would spend past the build's switch
    Currency::Earn(CurrencyType::COIN, std::numeric_limits<double>::quiet_NaN());
    EXPECT_EQ(Currency::Balance(CurrencyType::COIN), 5000);
    EXPECT_THAT(log.Texts(LogLevel::Error),
                ElementsAre("Currency.Spend(COIN, -50): the amount must be a finite number of at least 0",
                            "Currency.Earn(COIN, -50): the amount must be a finite number of at least 0",
                            "Currency.Earn(COIN, nan): the amount must be a finite number of at least 0"));
}
