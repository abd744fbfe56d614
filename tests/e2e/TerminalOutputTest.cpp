#include <gmock/gmock.h>

#include <filesystem>

#include "support/RunExecutable.h"
#include "support/TestFolder.h"

namespace {

class TerminalOutput : public ::testing::Test {
protected:
    void SetUp() override {
        dir = TestFolder("lanesiege-terminal");
        std::filesystem::remove_all(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    // The first lesson for a few seconds: three tutorial enemies, a bake, a state switch.
    RunResult Lesson(const std::string& flags) {
        return Lanesiege("--headless --level 0 --max-game-seconds 3 --data-dir " + (dir / "data").string() +
                         " " + flags);
    }
    std::filesystem::path dir;
};

TEST_F(TerminalOutput, RoutineLinesShowOnlyAtTheDebugLevel) {
    RunResult plain = Lesson("");
    ASSERT_EQ(plain.code, 0) << plain.out;
    EXPECT_THAT(plain.out, ::testing::Not(::testing::HasSubstr("registered for tutorial")));
    EXPECT_THAT(plain.out, ::testing::Not(::testing::HasSubstr("(NavMeshSurface)")));
    EXPECT_THAT(plain.out, ::testing::HasSubstr("[info] tutorial flow starting"));

    RunResult debug = Lesson("--log-level debug");
    ASSERT_EQ(debug.code, 0) << debug.out;
    EXPECT_THAT(debug.out, ::testing::HasSubstr("[info] Enemy MeleeMinion_0 registered for tutorial\n"));
    EXPECT_THAT(debug.out, ::testing::HasSubstr("(NavMeshSurface)"));

    RunResult quiet = Lesson("--log-level warning");
    ASSERT_EQ(quiet.code, 0) << quiet.out;
    EXPECT_THAT(quiet.out, ::testing::Not(::testing::HasSubstr("[info]")));
}

TEST_F(TerminalOutput, ColourMarkupIsLeftOutWhenTheOutputIsNoTerminal) {
    RunResult r =
        Lanesiege("--headless --level 4 --max-game-seconds 3 --data-dir " + (dir / "data").string());
    ASSERT_EQ(r.code, 0) << r.out;
    EXPECT_THAT(r.out, ::testing::HasSubstr("[info] Switching from ReadyUp to Game\n"));
    EXPECT_THAT(r.out, ::testing::Not(::testing::HasSubstr("<color")));
    EXPECT_THAT(r.out, ::testing::Not(::testing::HasSubstr("\x1b[")));
}

}  // namespace
