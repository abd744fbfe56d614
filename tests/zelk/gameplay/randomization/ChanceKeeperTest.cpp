/*
 * Loads a chance table from a JSON asset and checks that it can be rolled only after Init. Init
 * builds clist, the working list that Roll draws from and that remembers recent picks.
 */
#include <gmock/gmock.h>

#include <string>

#include "engine/core/Asset.h"
#include "engine/core/GameObject.h"
#include "support/EngineTest.h"
#include "zelk/gameplay/randomization/ChanceKeeper.h"

using namespace engine;
using ::testing::ElementsAre;
using ZELK::ChanceKeeper;

namespace {
class StoredChances : public EngineTest {
protected:
    ApplicationOptions Options() override {
        ApplicationOptions o;
        o.assetDir = std::string(LANESIEGE_TESTS_DIR) + "/zelk/fixtures/assets";
        return o;
    }
};
}  // namespace

TEST_F(StoredChances, RollingBeforeInitGivesNone) {
    ChanceKeeper* keeper = LoadAsset<ChanceKeeper>("profiles/ChanceKeeper.json");
    ASSERT_TRUE(keeper);
    // Roll does not build the list on demand; without Init it returns an empty reference and logs
    // an error.
    EXPECT_FALSE(keeper->Roll());
    EXPECT_THAT(log.Texts(LogLevel::Error), ElementsAre("Chance Manager not initialized..."));
}

TEST_F(StoredChances, InitBuildsANormalisedWorkingListFromTheOptions) {
    ChanceKeeper* keeper = LoadAsset<ChanceKeeper>("profiles/ChanceKeeper.json");
    keeper->Init();
    ASSERT_TRUE(keeper->clist);
    EXPECT_EQ(keeper->clist->pseudoSize, 4);
    EXPECT_FLOAT_EQ(keeper->clist->tightnessFactor, 2);
    EXPECT_THAT(keeper->clist->chancesOriginal, ElementsAre(0.75f, 0.25f));
    PrefabRef rolled = keeper->Roll();
    ASSERT_TRUE(rolled);
    EXPECT_EQ(rolled->name, "WhiteSquare");
    // The window can hold pseudoSize = 4 picks, but a single roll has put in just one.
    EXPECT_EQ(keeper->clist->pseudoList.size(), 1u);
}
