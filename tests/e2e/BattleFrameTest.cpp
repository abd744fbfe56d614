#include <gmock/gmock.h>

#include <algorithm>
#include <filesystem>

#include "engine/render/Texture2D.h"
#include "support/RunExecutable.h"

namespace {
struct Counts {
    int blueBar = 0, redBar = 0, blueish = 0, reddish = 0, distinct = 0;
};

bool Near(const engine::Texture2D::Pixel& p, int r, int g, int b) {
    return std::abs(p.r - r) <= 3 && std::abs(p.g - g) <= 3 && std::abs(p.b - b) <= 3;
}

Counts Count(const engine::Texture2D& shot) {
    Counts c;
    std::vector<bool> seen(1 << 15);
    for (const auto& p : shot.GetPixels()) {
        // The bars are drawn unlit in the teams' exact bar colours; the models are lit.
        if (Near(p, 51, 115, 242)) ++c.blueBar;
        if (Near(p, 230, 56, 51)) ++c.redBar;
        if (p.b > p.r + 60 && p.b > p.g + 30) ++c.blueish;
        if (p.r > p.g + 80 && p.r > p.b + 80) ++c.reddish;
        int key = ((p.r >> 3) << 10) | ((p.g >> 3) << 5) | (p.b >> 3);
        if (!seen[static_cast<size_t>(key)]) {
            seen[static_cast<size_t>(key)] = true;
            ++c.distinct;
        }
    }
    return c;
}

// Pixels by what they show in the opening seconds of a two-a-side match on the dusk field: Robin's green
// cape, Merlin's purple one (the lit colours of their cape materials) and the joystick's white.
struct HeroCounts {
    int greenCape = 0, purpleCape = 0, stickWhite = 0;
};

HeroCounts CountHeroes(const engine::Texture2D& shot) {
    HeroCounts c;
    for (const auto& p : shot.GetPixels()) {
        if (p.g > p.r + 25 && p.g > p.b + 20 && p.g > 40) ++c.greenCape;
        if (p.r > p.g + 30 && p.b > p.g + 40 && std::abs(p.r - p.b) < 70) ++c.purpleCape;
        if (std::min({p.r, p.g, p.b}) > 225) ++c.stickWhite;
    }
    return c;
}
}  // namespace

TEST(BattleFrame, AnOffscreenBattleFrameShowsBothTeamsAndTheirHealthBars) {
    auto dir = std::filesystem::temp_directory_path() / "lanesiege-battle-frame";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    std::string shot = (dir / "battle.png").string();
    RunResult r = Lanesiege(
        "--headless --autoplay --level 4 --seed 3 --max-game-seconds 30 --screen 540x960 --screenshot " +
        shot + " --data-dir " + (dir / "data").string());
    ASSERT_EQ(r.code, 0) << r.out;
    std::string error;
    auto image = engine::Texture2D::LoadFromFile(shot, &error);
    ASSERT_TRUE(image) << error;
    EXPECT_EQ(image->width(), 540);
    EXPECT_EQ(image->height(), 960);
    Counts c = Count(*image);
    EXPECT_GT(c.distinct, 60) << "not a blank frame";
    EXPECT_GT(c.blueish, 500) << "blue team on the field";
    EXPECT_GT(c.reddish, 500) << "red team on the field";
    EXPECT_GT(c.blueBar, 40) << "blue health bars";
    EXPECT_GT(c.redBar, 40) << "red health bars";
    std::filesystem::remove_all(dir);
}

// At the start the built-in player drags its hero out of the castle, beside its computer-controlled ally.
TEST(BattleFrame, ThePlayersHeroItsStickAndAComputerHeroAreInView) {
    auto dir = std::filesystem::temp_directory_path() / "lanesiege-hero-frame";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    std::string shot = (dir / "heroes.png").string();
    RunResult r = Lanesiege(
        "--headless --autoplay --level 7 --seed 3 --max-game-seconds 10 --at-frame 120 "
        "--screen 540x960 --screenshot " +
        shot + " --data-dir " + (dir / "data").string());
    ASSERT_EQ(r.code, 0) << r.out;
    std::string error;
    auto image = engine::Texture2D::LoadFromFile(shot, &error);
    ASSERT_TRUE(image) << error;
    HeroCounts c = CountHeroes(*image);
    EXPECT_GT(c.greenCape, 60) << "the player's Robin";
    EXPECT_GT(c.purpleCape, 60) << "the computer's Merlin beside it";
    EXPECT_GT(c.stickWhite, 800) << "the joystick under the finger";
    std::filesystem::remove_all(dir);
}
