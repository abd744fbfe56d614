/*
 * Checks that the static PlayerPrefs functions act on the store given to SetStore, and that with
 * none attached they log an error while reads fall back to their defaults. The attachment is
 * shared by the whole process, but the store belongs to a test body, so it has to be undone after
 * each test.
 */
#include "engine/storage/PlayerPrefs.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/storage/TempFolder.h"

namespace {

using engine::KeyValueStore;
using engine::LogCapture;
using engine::LogLevel;
using engine::PlayerPrefs;

class PlayerPrefsForwarding : public ::testing::Test {
protected:
    // The attached store was a local of the test body and is gone by now; without this the next
    // test could reach it.
    void TearDown() override { PlayerPrefs::SetStore(nullptr); }
    storage_test::TempFolder folder;
    LogCapture log;
};

TEST_F(PlayerPrefsForwarding, ForwardsEveryCallToTheAttachedStore) {
    KeyValueStore store(folder.path());
    PlayerPrefs::SetStore(&store);
    PlayerPrefs::SetInt("PlayerLastSelectedHeroIndex", 2);
    PlayerPrefs::SetFloat("f", 1.5f);
    PlayerPrefs::SetString("s", "text");
    PlayerPrefs::Save();
    // Writes through PlayerPrefs and reads the store itself, so a value kept only on the
    // PlayerPrefs side would fail.
    EXPECT_EQ(store.GetInt("PlayerLastSelectedHeroIndex"), 2);
    EXPECT_TRUE(PlayerPrefs::HasKey("f"));
    EXPECT_EQ(PlayerPrefs::GetFloat("f"), 1.5f);
    EXPECT_EQ(PlayerPrefs::GetString("s"), "text");
    EXPECT_EQ(PlayerPrefs::GetInt("missing", 9), 9);
    PlayerPrefs::DeleteKey("s");
    EXPECT_FALSE(store.HasKey("s"));
    PlayerPrefs::DeleteAll();
    EXPECT_FALSE(store.HasKey("f"));
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(PlayerPrefsForwarding, WithoutAStoreReadsGiveDefaultsAndEachCallLogsAnError) {
    PlayerPrefs::SetStore(nullptr);
    PlayerPrefs::SetInt("k", 1);
    EXPECT_FALSE(PlayerPrefs::HasKey("k"));
    EXPECT_EQ(PlayerPrefs::GetInt("k", 5), 5);
    EXPECT_EQ(PlayerPrefs::GetString("k", "d"), "d");
    // Compares the whole list, so the four calls must give one error each, in call order.
    EXPECT_EQ(log.Texts(LogLevel::Error),
              (std::vector<std::string>{"PlayerPrefs.SetInt: no key-value store is attached",
                                        "PlayerPrefs.HasKey: no key-value store is attached",
                                        "PlayerPrefs.GetInt: no key-value store is attached",
                                        "PlayerPrefs.GetString: no key-value store is attached"}));
}

}  // namespace
