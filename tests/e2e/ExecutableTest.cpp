#include <gmock/gmock.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "support/RunExecutable.h"
#include "support/TestFolder.h"

namespace {
class Executable : public ::testing::Test {
protected:
    void SetUp() override {
        dir = TestFolder("lanesiege-e2e");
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
    for (const char* flag :
         {"--headless", "--autoplay", "--seed", "--level", "--frames", "--data-dir", "--screen",
          "--screenshot", "--at-frame", "--max-game-seconds", "--scene", "--hero", "--log-level", "--levels"})
        EXPECT_THAT(r.out, ::testing::HasSubstr(flag));
}

TEST_F(Executable, BadFlagsGiveOneClearLineAndExitCodeTwo) {
    struct Case {
        const char* args;
        const char* line;
    };
    const Case cases[] = {
        {"--bogus", "lanesiege: unknown flag \"--bogus\" (see --help)\n"},
        {"--headless --frames ten",
         "lanesiege: --frames needs a frame count from 0 to 100000000, got \"ten\"\n"},
        {"--headless --seed", "lanesiege: --seed needs a value (see --help)\n"},
        {"--headless --seed -1", "lanesiege: --seed needs a whole number from 0 to 4294967295, got \"-1\"\n"},
        {"--headless --screen 100",
         "lanesiege: --screen needs a size like 1080x1920 (16 to 16384 each way), got \"100\"\n"},
        {"--headless --level -1", "lanesiege: --level needs a level index from 0 to 999999, got \"-1\"\n"},
        {"--headless --level 2147483647",
         "lanesiege: --level needs a level index from 0 to 999999, got \"2147483647\"\n"},
        {"--headless --max-game-seconds inf",
         "lanesiege: --max-game-seconds needs a number of seconds above 0 and at most 86400, got \"inf\"\n"},
        {"--headless --max-game-seconds 1e400",
         "lanesiege: --max-game-seconds needs a number of seconds above 0 and at most 86400, got "
         "\"1e400\"\n"},
        {"--headless --hero lancelot",
         "lanesiege: --hero needs one of robin|merlin|arthur, got \"lancelot\"\n"},
        {"--headless --offscreen", "lanesiege: --headless excludes --offscreen (see --help)\n"},
        {"--headless --at-frame 3", "lanesiege: --at-frame requires --screenshot (see --help)\n"},
        {"--headless --frames 5 --screenshot x.png --at-frame 9",
         "lanesiege: --at-frame 9 comes after the last frame (--frames 5), so the screenshot would never be "
         "taken\n"},
        {"--headless --scene ../../etc/passwd",
         "lanesiege: --scene needs a scene name under assets/scenes/ such as gallery/economy, got "
         "\"../../etc/passwd\"\n"},
    };
    for (const Case& c : cases) {
        RunResult r = Lanesiege(c.args);
        EXPECT_EQ(r.code, 2) << c.args;
        EXPECT_EQ(r.out, c.line);
    }
}

TEST_F(Executable, ADataFolderThatCannotBeUsedIsRefusedBeforeTheGameStarts) {
    std::ofstream(dir / "file") << "not a folder";
    for (const std::string& folder : {(dir / "file").string(), (dir / "file/below").string()}) {
        RunResult r = Lanesiege("--headless --frames 5 --data-dir " + folder);
        EXPECT_EQ(r.code, 2) << folder;
        EXPECT_THAT(r.out, ::testing::StartsWith("lanesiege: --data-dir " + folder + " cannot be used: "));
    }
}

TEST_F(Executable, AScreenshotThatIsNotWrittenOrNeverComesFailsTheRun) {
    RunResult unwritable = Lanesiege("--headless --frames 3 --screen 64x64 --screenshot " +
                                     (dir / "missing/shot.png").string() + " " + DataFlag());
    EXPECT_EQ(unwritable.code, 1);
    EXPECT_THAT(unwritable.out, ::testing::HasSubstr("was not written"));
    RunResult late =
        Lanesiege("--headless --level 4 --max-game-seconds 1 --screen 64x64 --at-frame 500 --screenshot " +
                  (dir / "late.png").string() + " " + DataFlag());
    EXPECT_EQ(late.code, 1);
    EXPECT_THAT(late.out, ::testing::HasSubstr("was not taken: the match ended after"));
    EXPECT_FALSE(std::filesystem::exists(dir / "late.png"));
}

TEST_F(Executable, MisspeltFieldInASceneFileNamesTheFileAndTheJsonPath) {
    std::filesystem::create_directories(dir / "assets/scenes");
    std::ofstream(dir / "assets/build.json") << R"({"scenes": ["scenes/broken.json"]})";
    std::ofstream(dir / "assets/scenes/broken.json")
        << R"({"objects": [{"name": "Game", "components": [{"type": "GameStateManager", "stat": 1}]}]})";
    RunResult r =
        Lanesiege("--headless --frames 10 --asset-dir " + (dir / "assets").string() + " " + DataFlag());
    EXPECT_NE(r.code, 0);
    EXPECT_THAT(r.out,
                ::testing::HasSubstr(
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

TEST_F(Executable, AHeadlessLevelRunWithoutADataFolderLeavesThePlayersProgressAsItWas) {
    // The player's own data folder, as the game finds it without --data-dir.
    setenv("XDG_DATA_HOME", (dir / "home").string().c_str(), 1);
    RunResult player = Lanesiege("--headless --frames 120");
    EXPECT_THAT(player.out, ::testing::HasSubstr("scene: tutorial_1"));
    RunResult frames = Lanesiege("--headless --frames 120 --level 5");
    EXPECT_THAT(frames.out, ::testing::HasSubstr("scene: main_2"));
    EXPECT_THAT(frames.out, ::testing::HasSubstr("the saved progress of this device is read, not changed"));
    RunResult match = Lanesiege("--headless --level 6 --max-game-seconds 2");
    EXPECT_EQ(match.code, 0) << match.out;
    RunResult again = Lanesiege("--headless --frames 120");
    unsetenv("XDG_DATA_HOME");
    EXPECT_THAT(again.out, ::testing::HasSubstr("scene: tutorial_1")) << "the player's level was kept";
}

TEST_F(Executable, ABrokenLayersFileFailsTheRunAsABrokenBuildFileDoes) {
    std::filesystem::create_directories(dir / "assets/scenes");
    std::ofstream(dir / "assets/build.json") << R"({"scenes": ["scenes/empty.json"]})";
    std::ofstream(dir / "assets/scenes/empty.json") << R"({"objects": []})";
    std::ofstream(dir / "assets/layers.json") << R"({"layers": [7]})";
    RunResult r =
        Lanesiege("--headless --frames 10 --asset-dir " + (dir / "assets").string() + " " + DataFlag());
    EXPECT_EQ(r.code, 1) << r.out;
    EXPECT_THAT(r.out, ::testing::HasSubstr("lanesiege: layers.json: layers[0]: expected text"));
}

TEST_F(Executable, AHeadlessLevelWithNobodyToPickTheUpgradeCardsSaysWhyItEndedEarly) {
    RunResult r = Lanesiege("--headless --level 4 --seed 7 --max-game-seconds 20 " + DataFlag());
    EXPECT_EQ(r.code, 0) << r.out;
    EXPECT_THAT(r.out,
                ::testing::ContainsRegex("the game paused for the upgrade cards after [0-9]+ s of play "
                                         "and nobody picked one; --autoplay plays the player's hero"));
    EXPECT_THAT(r.out, ::testing::HasSubstr("result: timeout"));
}
