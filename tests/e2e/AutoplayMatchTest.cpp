#include <gmock/gmock.h>

#include <filesystem>
#include <regex>
#include <string>

#include "support/RunExecutable.h"
#include "support/TestFolder.h"

namespace {

// Whole matches of the executable with the built-in player at the controls.
class AutoplayMatch : public ::testing::Test {
protected:
    void SetUp() override {
        dir = TestFolder("lanesiege-autoplay");
        std::filesystem::remove_all(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    RunResult Play(const std::string& args) {
        return Lanesiege("--headless --autoplay --log-level error --data-dir " + (dir / "data").string() +
                         " " + args);
    }
    static int Number(const std::string& text, const std::string& pattern) {
        std::smatch m;
        return std::regex_search(text, m, std::regex(pattern)) ? std::stoi(m[1]) : -1;
    }
    std::filesystem::path dir;
};

TEST_F(AutoplayMatch, TheFirstMainLevelPlaysToAResultAndNamesEveryHero) {
    RunResult r = Play("--level 4 --seed 2");  // the shortest of the balance seeds
    ASSERT_EQ(r.code, 0) << r.out;
    EXPECT_THAT(r.out, ::testing::ContainsRegex("result: (Success|Fail)"));
    for (const char* team : {"blue", "red"}) {
        int spawned = Number(r.out, std::string(team) + ": waves \\d+, spawned (\\d+)");
        int killed = Number(r.out, std::string(team) + ": waves \\d+, spawned \\d+, killed (\\d+)");
        int alive =
            Number(r.out, std::string(team) + ": waves \\d+, spawned \\d+, killed \\d+, alive (\\d+)");
        EXPECT_EQ(spawned, killed + alive) << team;
    }
    EXPECT_THAT(r.out, ::testing::ContainsRegex(
                           "\nhero Robin team blue level [0-9]+ kills [0-9]+ deaths [0-9]+ upgrades "
                           "[A-Za-z]+:[0-9]+"))
        << "the built-in player took upgrade cards";
    EXPECT_THAT(r.out, ::testing::ContainsRegex("\nhero [A-Za-z]+ team red level [0-9]+ kills"));
}

TEST_F(AutoplayMatch, TheSameSeedGivesTheSameMatch) {
    RunResult first = Play("--level 5 --seed 4 --max-game-seconds 30");
    RunResult second = Play("--level 5 --seed 4 --max-game-seconds 30");
    ASSERT_EQ(first.code, 0) << first.out;
    EXPECT_THAT(first.out, ::testing::HasSubstr("result: timeout\ngame time: 30.0 s\nblue: waves 2,"));
    EXPECT_EQ(first.out, second.out);
}

}  // namespace
