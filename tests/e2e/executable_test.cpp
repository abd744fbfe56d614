#include <gmock/gmock.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "support/RunExecutable.h"

namespace {
class Executable : public ::testing::Test {
protected:
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() /
              ("lanesiege-e2e-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir / "data");
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::string DataFlag() const { return "--data-dir " + (dir / "data").string(); }
    std::filesystem::path dir;
};
}  // namespace

TEST_F(Executable, HeadlessRunOfAFixedNumberOfFramesExitsCleanly) {
    RunResult r = Lanesiege("--headless --frames 300 " + DataFlag());
    EXPECT_EQ(r.code, 0) << r.out;
    EXPECT_THAT(r.out, ::testing::HasSubstr("frames: 300"));
}

TEST_F(Executable, HelpListsTheFlags) {
    RunResult r = Lanesiege("--help");
    EXPECT_EQ(r.code, 0);
    for (const char* flag : {"--headless", "--autoplay", "--seed", "--level", "--frames", "--data-dir", "--screen",
                             "--screenshot", "--at-frame", "--max-game-seconds"})
        EXPECT_THAT(r.out, ::testing::HasSubstr(flag));
}

TEST_F(Executable, BadFlagsGiveOneClearLineAndANonZeroExit) {
    struct Case {
        const char* args;
        const char* line;
    };
    const Case cases[] = {
        {"--bogus", "lanesiege: unknown flag \"--bogus\" (see --help)\n"},
        {"--headless --frames ten", "lanesiege: --frames needs a frame count of 0 or more, got \"ten\"\n"},
        {"--headless --seed", "lanesiege: --seed needs a whole number from 0 to 4294967295, got \"\"\n"},
        {"--headless --screen 100", "lanesiege: --screen needs a size like 1080x1920, got \"100\"\n"},
    };
    for (const Case& c : cases) {
        RunResult r = Lanesiege(c.args);
        EXPECT_NE(r.code, 0) << c.args;
        EXPECT_EQ(r.out, c.line);
    }
}

TEST_F(Executable, MisspeltFieldInASceneFileNamesTheFileAndTheJsonPath) {
    std::filesystem::create_directories(dir / "assets/scenes");
    std::ofstream(dir / "assets/build.json") << R"({"scenes": ["scenes/broken.json"]})";
    std::ofstream(dir / "assets/scenes/broken.json")
        << R"({"objects": [{"name": "Game", "components": [{"type": "GameStateManager", "stat": 1}]}]})";
    RunResult r = Lanesiege("--headless --frames 10 --asset-dir " + (dir / "assets").string() + " " + DataFlag());
    EXPECT_NE(r.code, 0);
    EXPECT_THAT(r.out, ::testing::HasSubstr(
                           "lanesiege: scenes/broken.json: objects[0].components[0].stat: unknown field \"stat\""));
}

TEST_F(Executable, SplashWaitsForTheSdkAndOpensTheSavedLevelOnTheNextRun) {
    RunResult first = Lanesiege("--headless --frames 120 " + DataFlag());
    EXPECT_EQ(first.code, 0) << first.out;
    EXPECT_THAT(first.out, ::testing::HasSubstr("PublisherSdk: ready"));
    EXPECT_THAT(first.out, ::testing::HasSubstr("scene: tutorial_1"));
    RunResult forced = Lanesiege("--headless --frames 120 --level 5 " + DataFlag());
    EXPECT_THAT(forced.out, ::testing::HasSubstr("scene: main_2"));
    EXPECT_TRUE(std::filesystem::exists(dir / "data/prefs.sqlite"));
    RunResult again = Lanesiege("--headless --frames 120 " + DataFlag());
    EXPECT_THAT(again.out, ::testing::HasSubstr("scene: main_2")) << "the level index was kept on the device";
}
