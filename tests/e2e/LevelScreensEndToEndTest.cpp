#include <gmock/gmock.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Application.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/storage/PublisherSdk.h"
#include "engine/storage/StorageService.h"
#include "support/RunExecutable.h"
#include "support/TestFolder.h"

namespace {
using Kind = engine::PublisherSdk::NoticeKind;
using Notice = std::pair<Kind, int>;

// Runs of the executable from the saved progress through the level screens, and what they leave in the
// data folder.
class LevelScreensRun : public ::testing::Test {
protected:
    void SetUp() override {
        dir = TestFolder("lanesiege-levels");
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::string Data() const { return " --data-dir " + dir.string() + " --log-level warning"; }

    // Opens the data folder as the game would and reads the progress and the publisher's notices.
    struct Stored {
        int lastUnlocked = -1;
        std::vector<Notice> notices;
    };
    Stored Read() const {
        engine::ApplicationOptions o;
        o.headless = true;
        o.dataDir = dir.string();
        engine::Application app(o);
        Stored s;
        s.lastUnlocked = engine::PlayerPrefs::GetInt("LAST_UNLOCKED_INDEX", -1);
        for (const auto& n : engine::StorageService::Current().sdk().RecordedNotices())
            s.notices.emplace_back(n.kind, n.level);
        return s;
    }
    void StartAt(int levelIndex) const {
        engine::ApplicationOptions o;
        o.headless = true;
        o.dataDir = dir.string();
        engine::Application app(o);
        engine::PlayerPrefs::SetInt("CURRENT_LEVEL_INDEX", levelIndex);
        engine::PlayerPrefs::SetInt("LAST_UNLOCKED_INDEX", levelIndex);
        engine::PlayerPrefs::Save();
    }

    std::filesystem::path dir;
};

TEST_F(LevelScreensRun,
       TheBuiltInPlayerGoesFromTheSplashThroughTheLessonsAndTwoMainLevelsByTappingTheScreens) {
    RunResult r = Lanesiege("--headless --autoplay --levels 6" + Data());
    ASSERT_EQ(r.code, 0) << r.out;
    EXPECT_THAT(r.out, ::testing::ContainsRegex("level 1: Success after [0-9.]+ s of play, try 1\n"
                                                "level 2: Success after [0-9.]+ s of play, try 1\n"));
    EXPECT_THAT(r.out, ::testing::HasSubstr("levels won: 6, last unlocked level index: 6\n"));
    Stored s = Read();
    EXPECT_EQ(s.lastUnlocked, 6);
    // A started row for each try, then one row for the result screen it ended on; a lost try is retried.
    std::vector<int> won;
    ASSERT_EQ(s.notices.size() % 2, 0u);
    for (size_t i = 0; i < s.notices.size(); i += 2) {
        const Notice& started = s.notices[i];
        const Notice& ended = s.notices[i + 1];
        EXPECT_EQ(started.first, Kind::LevelStarted) << "notice " << i;
        EXPECT_EQ(ended.second, started.second) << "notice " << i + 1;
        EXPECT_THAT(ended.first, ::testing::AnyOf(Kind::LevelCompleted, Kind::LevelFailed))
            << "notice " << i + 1;
        if (ended.first == Kind::LevelCompleted) won.push_back(ended.second);
    }
    EXPECT_THAT(won, ::testing::ElementsAre(1, 2, 3, 4, 5, 6));
}

TEST_F(LevelScreensRun, AWindowRunPlaysTheSavedLevelThroughTheSameScreens) {
    StartAt(1);
    RunResult r = Lanesiege("--offscreen --autoplay --levels 1" + Data());
    ASSERT_EQ(r.code, 0) << r.out;
    EXPECT_THAT(r.out, ::testing::HasSubstr("levels won: 1, last unlocked level index: 2\n"));
    Stored s = Read();
    EXPECT_EQ(s.lastUnlocked, 2);
    EXPECT_THAT(s.notices,
                ::testing::ElementsAre(Notice{Kind::LevelStarted, 2}, Notice{Kind::LevelCompleted, 2}));
}

TEST_F(LevelScreensRun, BadLevelsFlagsGiveOneClearLine) {
    struct Case {
        const char* args;
        const char* line;
    };
    const Case cases[] = {
        {"--headless --autoplay --levels 0",
         "lanesiege: --levels needs a number of levels from 1 to 10000, got \"0\"\n"},
        {"--headless --levels 2",
         "lanesiege: --levels in a headless run needs --autoplay: nobody else taps the screens\n"},
        {"--headless --autoplay --levels 2 --level 4", "lanesiege: --level excludes --levels (see --help)\n"},
    };
    for (const Case& c : cases) {
        RunResult r = Lanesiege(std::string(c.args) + " --data-dir " + dir.string());
        EXPECT_EQ(r.code, 2) << c.args;
        EXPECT_EQ(r.out, c.line);
    }
}

}  // namespace
