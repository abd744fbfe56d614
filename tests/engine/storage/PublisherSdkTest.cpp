/*
 * Runs a PublisherSdk on a KeyValueStore in a temp folder and checks its two separate jobs. Ready
 * listeners wait in the sdk until Initialize has been called and a later Tick runs them. Level
 * notices need no Initialize: they go at once to the log and, with a time stamp, to the store's
 * folder, where a second store can read them back. The fixture builds a new folder, log capture,
 * store and sdk for each test, so no notices or listeners carry over.
 */
#include "engine/storage/PublisherSdk.h"

#include <gtest/gtest.h>

#include <chrono>

#include "engine/core/Log.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/storage/TempFolder.h"

namespace {

using engine::KeyValueStore;
using engine::LogCapture;
using engine::LogLevel;
using engine::PublisherSdk;
using Kind = engine::PublisherSdk::NoticeKind;

class PublisherNotices : public ::testing::Test {
protected:
    // The order of these members matters: the store needs the folder's path and the sdk needs the
    // store. Destruction runs backwards, so the folder is removed after both are gone.
    storage_test::TempFolder folder;
    LogCapture log;
    KeyValueStore store{folder.path()};
    PublisherSdk sdk{store};
};

TEST_F(PublisherNotices, ReadyListenersFireOnTheFirstTickAfterInitializeAndNeverInsideIt) {
    int calls = 0;
    sdk.AddReadyListener([&] { ++calls; });
    // A tick before Initialize must leave the listener waiting, or the tick after Initialize would
    // find nothing to call.
    sdk.Tick();
    EXPECT_EQ(calls, 0);
    sdk.Initialize();
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(sdk.IsInitialized());
    sdk.Tick();
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(sdk.IsInitialized());
    sdk.Tick();
    sdk.Tick();
    EXPECT_EQ(calls, 1);
}

TEST_F(PublisherNotices, AListenerAddedWhenReadyOrDuringACallbackFiresOnceOnTheNextTick) {
    std::vector<std::string> calls;
    sdk.AddReadyListener([&] {
        calls.push_back("first");
        // This grows the set of listeners while a callback from it is still running. The new one
        // must wait, so the first tick yields just "first".
        sdk.AddReadyListener([&] { calls.push_back("added inside"); });
    });
    sdk.Initialize();
    sdk.Tick();
    EXPECT_EQ(calls, (std::vector<std::string>{"first"}));
    // Joins "added inside", which is still waiting; the next tick runs both in the order they were
    // added.
    sdk.AddReadyListener([&] { calls.push_back("added later"); });
    sdk.Tick();
    sdk.Tick();
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "added inside", "added later"}));
}

TEST_F(PublisherNotices, InitializingTwiceWarnsAndChangesNothing) {
    int calls = 0;
    sdk.AddReadyListener([&] { ++calls; });
    sdk.Initialize();
    sdk.Initialize();
    sdk.Tick();
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "PublisherSdk: Initialize called again; ignored"));
}

TEST_F(PublisherNotices, LevelNoticesAreLoggedAndRecordedInOrder) {
    // Taken before the first notice, in the same unit as timeMs, as a lower bound for the recorded
    // times.
    const auto before = std::chrono::duration_cast<std::chrono::milliseconds>(
                            std::chrono::system_clock::now().time_since_epoch())
                            .count();
    sdk.LevelStarted(3);
    sdk.LevelFailed(3);
    sdk.LevelStarted(3);
    sdk.LevelCompleted(3);
    sdk.LevelStarted(4);

    EXPECT_EQ(log.Texts(LogLevel::Info),
              (std::vector<std::string>{"PublisherSdk: level started 3", "PublisherSdk: level failed 3",
                                        "PublisherSdk: level started 3", "PublisherSdk: level completed 3",
                                        "PublisherSdk: level started 4"}));
    std::vector<PublisherSdk::Notice> notices = sdk.RecordedNotices();
    // The loop below indexes expected with i, so a larger count has to stop the test here.
    ASSERT_EQ(notices.size(), 5u);
    const std::pair<Kind, int> expected[] = {{Kind::LevelStarted, 3},
                                             {Kind::LevelFailed, 3},
                                             {Kind::LevelStarted, 3},
                                             {Kind::LevelCompleted, 3},
                                             {Kind::LevelStarted, 4}};
    for (std::size_t i = 0; i < notices.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(notices[i].kind, expected[i].first);
        EXPECT_EQ(notices[i].level, expected[i].second);
        EXPECT_GE(notices[i].timeMs, before);
        // Equal times are accepted, since several notices can fall within one millisecond.
        if (i > 0) {
            EXPECT_GE(notices[i].timeMs, notices[i - 1].timeMs);
        }
    }
}

TEST_F(PublisherNotices, RecordedNoticesShareTheStoreFileAndLeaveItsKeysAlone) {
    store.SetInt("LAST_UNLOCKED_INDEX", 2);
    sdk.LevelCompleted(2);
    // Clears the integer key, while the notice recorded just before has to survive.
    store.DeleteAll();
    // A second store on the same folder plays the next run of the program; no explicit save comes
    // before it.
    KeyValueStore reopened(folder.path());
    PublisherSdk later(reopened);
    ASSERT_EQ(later.RecordedNotices().size(), 1u);
    EXPECT_EQ(later.RecordedNotices()[0].kind, Kind::LevelCompleted);
    EXPECT_FALSE(reopened.HasKey("LAST_UNLOCKED_INDEX"));
    EXPECT_FALSE(later.IsInitialized());
}

}  // namespace
