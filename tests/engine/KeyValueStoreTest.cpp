#include "engine/storage/KeyValueStore.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <limits>

#include "engine/core/Log.h"
#include "storage_TempFolder.h"

namespace {

using engine::KeyValueStore;
using engine::LogCapture;
using engine::LogLevel;
using storage_test::TempFolder;

class KeyValueStoreTest : public ::testing::Test {
protected:
    TempFolder folder;
    LogCapture log;

    void TearDown() override {
        EXPECT_TRUE(log.Texts(LogLevel::Warning).empty());
        EXPECT_TRUE(log.Texts(LogLevel::Error).empty());
    }
};

TEST_F(KeyValueStoreTest, AFreshStoreHasNoKeysAndReturnsDefaults) {
    KeyValueStore store(folder.path());
    EXPECT_TRUE(store.IsPersistent());
    EXPECT_EQ(store.file(), folder / "prefs.sqlite");
    EXPECT_FALSE(store.HasKey("CURRENT_LEVEL_INDEX"));
    EXPECT_EQ(store.GetInt("CURRENT_LEVEL_INDEX"), 0);
    EXPECT_EQ(store.GetInt("CURRENT_LEVEL_INDEX", 7), 7);
    EXPECT_EQ(store.GetFloat("volume", 0.5f), 0.5f);
    EXPECT_EQ(store.GetString("name", "none"), "none");
}

TEST_F(KeyValueStoreTest, IntsSurviveReopeningTheFile) {
    const int values[] = {0, 1, -1, 42, INT_MAX, INT_MIN};
    {
        KeyValueStore store(folder.path());
        for (int v : values) store.SetInt("int_" + std::to_string(v), v);
    }
    KeyValueStore store(folder.path());
    for (int v : values) {
        SCOPED_TRACE(v);
        EXPECT_TRUE(store.HasKey("int_" + std::to_string(v)));
        EXPECT_EQ(store.GetInt("int_" + std::to_string(v), 12345), v);
    }
}

TEST_F(KeyValueStoreTest, FloatsSurviveReopeningTheFileBitForBit) {
    const float values[] = {0.0f,
                            -0.0f,
                            0.1f,
                            -1.5f,
                            FLT_MAX,
                            -FLT_MAX,
                            FLT_TRUE_MIN,
                            std::numeric_limits<float>::infinity(),
                            -std::numeric_limits<float>::infinity()};
    const int count = static_cast<int>(std::size(values));
    {
        KeyValueStore store(folder.path());
        for (int i = 0; i < count; ++i) store.SetFloat("f" + std::to_string(i), values[i]);
        store.SetFloat("nan", std::nanf(""));
    }
    KeyValueStore store(folder.path());
    for (int i = 0; i < count; ++i) {
        SCOPED_TRACE(values[i]);
        float read = store.GetFloat("f" + std::to_string(i), 99.0f);
        EXPECT_EQ(read, values[i]);
        EXPECT_EQ(std::signbit(read), std::signbit(values[i]));
    }
    EXPECT_TRUE(std::isnan(store.GetFloat("nan", 1.0f)));
}

TEST_F(KeyValueStoreTest, StringsSurviveReopeningTheFileByteForByte) {
    const std::string values[] = {"",
                                  "Level 3",
                                  "naïve ✓",
                                  std::string("nul\0inside", 10),
                                  "\xff\xfe not utf-8",
                                  std::string(100000, 'x')};
    const int count = static_cast<int>(std::size(values));
    {
        KeyValueStore store(folder.path());
        for (int i = 0; i < count; ++i) store.SetString("s" + std::to_string(i), values[i]);
    }
    KeyValueStore store(folder.path());
    for (int i = 0; i < count; ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(store.HasKey("s" + std::to_string(i)));
        EXPECT_EQ(store.GetString("s" + std::to_string(i), "default"), values[i]);
    }
}

TEST_F(KeyValueStoreTest, KeysThatLookLikeSqlAreStoredAsPlainText) {
    const std::string keys[] = {
        "'; DROP TABLE prefs; --",   "\"quoted\"", "a%b_c", "", std::string("k\0ey", 4),
        "BALANCE_CurrencyType_Coins"};
    {
        KeyValueStore store(folder.path());
        int i = 0;
        for (const std::string& key : keys) store.SetInt(key, ++i);
    }
    KeyValueStore store(folder.path());
    int i = 0;
    for (const std::string& key : keys) EXPECT_EQ(store.GetInt(key, -1), ++i) << key;
    EXPECT_FALSE(store.HasKey("k"));
}

TEST_F(KeyValueStoreTest, AValueReadAsAnotherTypeGivesTheDefault) {
    KeyValueStore store(folder.path());
    store.SetInt("i", 3);
    store.SetFloat("f", 2.5f);
    store.SetString("s", "7");
    EXPECT_EQ(store.GetFloat("i", -1.0f), -1.0f);
    EXPECT_EQ(store.GetString("i", "d"), "d");
    EXPECT_EQ(store.GetInt("f", -1), -1);
    EXPECT_EQ(store.GetString("f", "d"), "d");
    EXPECT_EQ(store.GetInt("s", -1), -1);
    EXPECT_EQ(store.GetFloat("s", -1.0f), -1.0f);
    EXPECT_TRUE(store.HasKey("i") && store.HasKey("f") && store.HasKey("s"));
}

TEST_F(KeyValueStoreTest, SettingAKeyWithAnotherTypeReplacesItsTypeOnDisk) {
    {
        KeyValueStore store(folder.path());
        store.SetInt("k", 5);
        store.SetString("k", "five");
    }
    KeyValueStore store(folder.path());
    EXPECT_EQ(store.GetInt("k", -1), -1);
    EXPECT_EQ(store.GetString("k"), "five");
}

TEST_F(KeyValueStoreTest, OverwritingKeepsOnlyTheLastValue) {
    {
        KeyValueStore store(folder.path());
        for (int i = 0; i < 10; ++i) store.SetInt("LAST_UNLOCKED_INDEX", i);
    }
    KeyValueStore store(folder.path());
    EXPECT_EQ(store.GetInt("LAST_UNLOCKED_INDEX"), 9);
}

TEST_F(KeyValueStoreTest, DeleteKeyRemovesOneKeyForGood) {
    {
        KeyValueStore store(folder.path());
        store.SetInt("keep", 1);
        store.SetInt("drop", 2);
        store.DeleteKey("drop");
        store.DeleteKey("never-set");
        EXPECT_FALSE(store.HasKey("drop"));
        EXPECT_EQ(store.GetInt("drop", -1), -1);
    }
    KeyValueStore store(folder.path());
    EXPECT_FALSE(store.HasKey("drop"));
    EXPECT_EQ(store.GetInt("keep"), 1);
}

TEST_F(KeyValueStoreTest, DeleteAllRemovesEveryKeyForGood) {
    {
        KeyValueStore store(folder.path());
        store.SetInt("a", 1);
        store.SetFloat("b", 2.0f);
        store.SetString("c", "3");
        store.DeleteAll();
        EXPECT_FALSE(store.HasKey("a") || store.HasKey("b") || store.HasKey("c"));
        store.SetInt("after", 4);
    }
    KeyValueStore store(folder.path());
    EXPECT_FALSE(store.HasKey("a") || store.HasKey("b") || store.HasKey("c"));
    EXPECT_EQ(store.GetInt("after"), 4);
}

TEST_F(KeyValueStoreTest, TwoStoresOnOneFolderSeeEachOthersWritesAfterReopening) {
    KeyValueStore first(folder.path());
    {
        KeyValueStore second(folder.path());
        second.SetInt("from_second", 2);
    }
    first.SetInt("from_first", 1);
    KeyValueStore third(folder.path());
    EXPECT_EQ(third.GetInt("from_first"), 1);
    EXPECT_EQ(third.GetInt("from_second"), 2);
}

}  // namespace
