#include "zelk/gameplay/utility/HardStringDictionary.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/storage/PlayerPrefs.h"
#include "support/EngineTest.h"

using namespace engine;
using ZELK::HardStringDictionary;

namespace {
class StoredDictionaries : public EngineTest {};
}  // namespace

TEST_F(StoredDictionaries, DictionaryEntriesPersistUnderPrefixedKeys) {
    {
        HardStringDictionary<int> stars("STARS", 0);
        EXPECT_EQ(stars.Item("forest"), 0);
        stars["desert"] = 3;
        stars.Item("forest", 2);
        EXPECT_EQ(PlayerPrefs::GetString("STARS"), "forest,desert");
        EXPECT_EQ(PlayerPrefs::GetInt("STARS_desert"), 3);
        EXPECT_EQ(PlayerPrefs::GetInt("STARS_forest"), 2);
    }
    Restart();
    HardStringDictionary<int> stars("STARS", 0);
    EXPECT_EQ(stars.Keys(), (std::vector<std::string>{"forest", "desert"}));
    EXPECT_EQ(static_cast<int>(stars["desert"]), 3);
    EXPECT_TRUE(log.Contains(LogLevel::Info, "<color=#00FFFF>STARS--- forest: 2</color>"));
    EXPECT_TRUE(log.Contains(LogLevel::Info, "<color=#00FFFF>STARS--- desert: 3</color>"));
}

TEST_F(StoredDictionaries, DictionarySkipsEmptyPiecesAndRefusesAnEmptyName) {
    PlayerPrefs::SetString("TAGS", "a,,b,");
    HardStringDictionary<std::string> tags("TAGS", "none");
    EXPECT_EQ(tags.Keys(), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(tags.Item("a"), "none");
    EXPECT_EQ(tags.Item(""), "none");
    EXPECT_TRUE(log.Contains(LogLevel::Error, "key is null orempty"));
    EXPECT_EQ(tags.Keys().size(), 2u);
    EXPECT_EQ(PlayerPrefs::GetString("TAGS"), "a,,b,") << "nothing added";
}
