#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/RunExecutable.h"
#include "support/TestFolder.h"

namespace {
class Replays : public ::testing::Test {
protected:
    void SetUp() override {
        dir = TestFolder("lanesiege-replay");
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    // Each run keeps its progress apart, so no run sees what an earlier one saved.
    std::string DataFlag() { return "--data-dir " + (dir / ("data" + std::to_string(++runs))).string(); }
    std::string File(const char* name) const { return (dir / name).string(); }
    static std::string Read(const std::string& path) {
        std::ifstream f(path);
        std::stringstream s;
        s << f.rdbuf();
        return s.str();
    }
    static std::vector<std::string> LinesStartingWith(const std::string& text, const std::string& start) {
        std::vector<std::string> out;
        std::istringstream in(text);
        for (std::string line; std::getline(in, line);)
            if (line.rfind(start, 0) == 0) out.push_back(line);
        return out;
    }
    std::filesystem::path dir;
    int runs = 0;
};

// The shortest run that shows a match going: waves out, minions marching and the first fights.
// A small screen keeps the drawn replay quick; the simulation does not depend on it.
const char* const kShortMatch =
    "--headless --level 4 --seed 5 --max-game-seconds 6 --screen 216x384 --log-level error --state-hash";
}  // namespace

TEST_F(Replays, TwoRunsOfOneSeedPrintTheSameStateHashEverySecond) {
    RunResult a = Lanesiege(std::string(kShortMatch) + " " + DataFlag());
    RunResult b = Lanesiege(std::string(kShortMatch) + " " + DataFlag());
    ASSERT_EQ(a.code, 0) << a.out;
    std::vector<std::string> hashes = LinesStartingWith(a.out, "state-hash ");
    EXPECT_GE(hashes.size(), 7u) << "one a second and one at the end";
    EXPECT_THAT(hashes.back(), ::testing::MatchesRegex("state-hash end frame=[0-9]+ [0-9a-f]{16}"));
    EXPECT_EQ(hashes, LinesStartingWith(b.out, "state-hash "));
    RunResult other = Lanesiege(
        "--headless --level 4 --seed 6 --max-game-seconds 6 --screen 216x384 --log-level error "
        "--state-hash " +
        DataFlag());
    EXPECT_NE(LinesStartingWith(other.out, "state-hash end"), LinesStartingWith(a.out, "state-hash end"))
        << "another seed, another state";
}

// Set LANESIEGE_OTHER_EXE (a CMake cache entry) to the lanesiege of the other build type to run this.
TEST_F(Replays, ADebugAndAReleaseBuildAgreeOnEveryHash) {
    const std::string other = LANESIEGE_OTHER_EXE;
    if (other.empty() || !std::filesystem::exists(other)) GTEST_SKIP() << "no second build to compare with";
    RunResult mine = Lanesiege(std::string(kShortMatch) + " " + DataFlag());
    RunResult theirs = RunProgram(other, std::string(kShortMatch) + " " + DataFlag());
    ASSERT_EQ(mine.code, 0) << mine.out;
    ASSERT_EQ(theirs.code, 0) << theirs.out;
    EXPECT_EQ(LinesStartingWith(mine.out, "state-hash "), LinesStartingWith(theirs.out, "state-hash "));
}

TEST_F(Replays, ARecordedMatchReplaysToTheSameStateHeadlessAndDrawn) {
    const std::string recording = File("match.replay");
    RunResult recorded = Lanesiege(std::string(kShortMatch) + " --record " + recording + " " + DataFlag());
    ASSERT_EQ(recorded.code, 0) << recorded.out;
    const std::string text = Read(recording);
    EXPECT_THAT(text, ::testing::StartsWith("lanesiege-replay 1\nflow level\nseed 5\nlevel 4\n"));

    RunResult headless =
        Lanesiege("--headless --log-level error --state-hash --replay " + recording + " " + DataFlag());
    EXPECT_EQ(headless.code, 0) << headless.out;
    EXPECT_EQ(LinesStartingWith(headless.out, "state-hash "), LinesStartingWith(recorded.out, "state-hash "));

    // Drawing is slow under the sanitizers: two seconds of the match make the point.
    const std::string brief = File("brief.replay");
    recorded = Lanesiege(
        "--headless --level 4 --seed 5 --max-game-seconds 2 --screen 108x192 --log-level error "
        "--state-hash --record " +
        brief + " " + DataFlag());
    ASSERT_EQ(recorded.code, 0) << recorded.out;
    RunResult drawn =
        Lanesiege("--offscreen --log-level error --state-hash --replay " + brief + " " + DataFlag());
    EXPECT_EQ(drawn.code, 0) << drawn.out;
    EXPECT_EQ(LinesStartingWith(drawn.out, "state-hash end"),
              LinesStartingWith(recorded.out, "state-hash end"));
}

TEST_F(Replays, PointerChangesArePlayedBackFrameForFrame) {
    // A drag down the screen and a tap, by hand; the end state is not known yet.
    const std::string pointer =
        "pointer 20 540 900 held\npointer 21 540 850 held\npointer 24 560 700 held\npointer 30 560 700 free\n"
        "pointer 50 300 300 held\npointer 51 300 300 free\n";
    std::ofstream(File("hand.replay")) << "lanesiege-replay 1\nflow frames\nseed 2\nscreen 1080x1920\n"
                                       << pointer << "end 90 0000000000000000\n";
    RunResult first = Lanesiege("--headless --log-level error --replay " + File("hand.replay") +
                                " --record " + File("again.replay") + " " + DataFlag());
    EXPECT_EQ(first.code, 3) << "the made-up end state is not the real one";
    EXPECT_THAT(first.out, ::testing::HasSubstr("the run ended at frame 90 in state "));
    const std::string again = Read(File("again.replay"));
    EXPECT_THAT(again, ::testing::HasSubstr(pointer)) << "every change, at its frame";

    RunResult second =
        Lanesiege("--headless --log-level error --replay " + File("again.replay") + " " + DataFlag());
    EXPECT_EQ(second.code, 0) << second.out;
}

TEST_F(Replays, ABadRecordingIsRefusedWithItsFileLineAndReason) {
    struct Case {
        const char* text;
        const char* reason;
    };
    const Case cases[] = {
        {"", ":0: the file is empty"},
        {"a movie\n", ":1: not a Lane Siege recording (the first line should be \"lanesiege-replay 1\")"},
        {"lanesiege-replay 1\nflow level\nseed 1\nend 10 0000000000000000\n",
         ":4: a level run needs its level line"},
        {"lanesiege-replay 1\nflow frames\nseed 1\nscene ../../etc/passwd\n",
         ":4: scene needs a scene name under assets/scenes/"},
        {"lanesiege-replay 1\nflow frames\nseed 1\npointer 5 1 1 held\npointer 5 2 2 free\n",
         ":5: pointer frames must grow from line to line"},
        {"lanesiege-replay 1\nflow frames\nseed 1\npointer 5 nan 1 held\n",
         ":4: pointer needs a finite x and y"},
        {"lanesiege-replay 1\nflow frames\nseed 1\nend 10 xyz\n",
         ":4: end needs the state hash (16 hexadecimal digits) last"},
        {"lanesiege-replay 1\nflow frames\nseed 1\n", ":4: the recording lacks its end line"},
        {"lanesiege-replay 1\nflow frames\nseed 1\nvolume 11\n", ":4: unknown line \"volume 11\""},
    };
    for (const Case& c : cases) {
        std::ofstream(File("bad.replay"), std::ios::trunc) << c.text;
        RunResult r = Lanesiege("--headless --replay " + File("bad.replay") + " " + DataFlag());
        EXPECT_EQ(r.code, 2) << c.text;
        EXPECT_EQ(r.out, "lanesiege: --replay " + File("bad.replay") + c.reason + "\n");
    }
    RunResult missing = Lanesiege("--headless --replay " + File("none.replay") + " " + DataFlag());
    EXPECT_EQ(missing.code, 2);
    EXPECT_THAT(missing.out,
                ::testing::StartsWith("lanesiege: --replay " + File("none.replay") + ": cannot be read"));
    RunResult mixed = Lanesiege("--headless --seed 3 --replay " + File("none.replay"));
    EXPECT_EQ(mixed.code, 2);
    EXPECT_EQ(mixed.out, "lanesiege: --seed excludes --replay (see --help)\n");
}
