/*
 * Loads a stored CSVDownloadBox record from the fixture assets and checks its directory and its
 * list of tables. The fixture redirects the asset folder before the engine starts, so the relative
 * path in LoadAsset resolves inside the test tree.
 */
#include <gmock/gmock.h>

#include <string>

#include "engine/core/Asset.h"
#include "support/EngineTest.h"
#include "zelk/file_io/CSVDownloadBox.h"

using namespace engine;
using ZELK::CSVDownloadBox;

namespace {
class TableSources : public EngineTest {
protected:
    ApplicationOptions Options() override {
        ApplicationOptions o;
        o.assetDir = std::string(LANESIEGE_TESTS_DIR) + "/zelk/fixtures/assets";
        return o;
    }
};
}  // namespace

TEST_F(TableSources, TheStoredRecordListsWhereEachTableIsKept) {
    auto* box = LoadAsset<CSVDownloadBox>("profiles/CSVDownloadBox.json");
    ASSERT_TRUE(box);
    EXPECT_EQ(box->baseDirectory, "tables");
    ASSERT_EQ(box->dataList.size(), 2u);
    EXPECT_EQ(box->dataList[0].title, "Levels");
    EXPECT_EQ(box->dataList[0].googleID, "1AbCdEf");
    // Shows the value a record gets by default, while the second entry has one of its own.
    EXPECT_EQ(box->dataList[0].sheetID, "0") << "the first sheet unless told";
    EXPECT_EQ(box->dataList[1].sheetID, "7");
}
