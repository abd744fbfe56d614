/*
 * Checks the progress figures and text given after a won level, with 4 lessons followed by 15 wins
 * towards a hero.
 */
#include <gtest/gtest.h>

#include "game/UnlockProgress.h"

namespace {

struct Case {
    int levelIndex;
    bool shown;
    int before, after, total;
    const char* text;
};

class UnlockBar : public ::testing::TestWithParam<Case> {};

TEST_P(UnlockBar, ShowsTheStepTheWinJustMade) {
    const Case& c = GetParam();
    UnlockProgress::Progress p = UnlockProgress::After(c.levelIndex, 4, 15, "Arthur");
    EXPECT_EQ(p.shown, c.shown);
    // When nothing is shown, the other figures are not part of the promise.
    if (!c.shown) return;
    EXPECT_EQ(p.before, c.before);
    EXPECT_EQ(p.after, c.after);
    EXPECT_EQ(p.total, c.total);
    EXPECT_EQ(p.text, c.text);
}

// Indexes 0 to 3 are lessons, so hero wins count from index 4: index 18 gives 18 - 4 = 14 before
// and 15 after.
INSTANTIATE_TEST_SUITE_P(UnlockProgressing, UnlockBar,
                         ::testing::Values(Case{0, true, 0, 1, 4, "Lessons 1/4"},
                                           Case{3, true, 3, 4, 4, "Lessons 4/4"},
                                           Case{4, true, 0, 1, 15, "Arthur unlocks after 15 wins: 1/15"},
                                           Case{18, true, 14, 15, 15, "Arthur is unlocked!"},
                                           Case{19, false, 0, 0, 0, ""}));

}  // namespace
