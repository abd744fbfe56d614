#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>

#include "engine/render/Texture2D.h"
#include "support/RunExecutable.h"
#include "support/TestFolder.h"

namespace {

// The first frame drawn is the splash, shown while the first level loads.
TEST(SplashFrame, TheFirstFrameShowsTheGamesNameLargeInTheMiddleOverTheField) {
    auto dir = TestFolder("lanesiege-splash-frame");
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    std::string shot = (dir / "splash.png").string();
    RunResult r = Lanesiege("--offscreen --screen 540x960 --frames 2 --at-frame 1 --screenshot " + shot +
                            " --data-dir " + (dir / "data").string());
    ASSERT_EQ(r.code, 0) << r.out;
    std::string error;
    auto image = engine::Texture2D::LoadFromFile(shot, &error);
    std::filesystem::remove_all(dir);
    ASSERT_TRUE(image) << error;

    std::set<int> colours;
    int left = image->width(), right = -1, letters = 0, elsewhere = 0;
    for (int y = 0; y < image->height(); ++y)
        for (int x = 0; x < image->width(); ++x) {
            engine::Texture2D::Pixel p = image->GetPixel(x, y);
            colours.insert((p.r >> 3) << 10 | (p.g >> 3) << 5 | (p.b >> 3));
            if (p.r < 235 || p.g < 235 || p.b < 235) continue;
            bool middle = std::abs(y - image->height() / 2) < image->height() / 12;
            if (!middle) {
                ++elsewhere;
                continue;
            }
            ++letters;
            left = std::min(left, x);
            right = std::max(right, x);
        }
    EXPECT_GT(colours.size(), 60u) << "not a black or flat frame";
    EXPECT_GT(letters, 3000) << "white letters across the middle";
    EXPECT_GT(right - left, image->width() / 2) << "the name spans most of the width";
    EXPECT_LT(std::abs((left + right) / 2 - image->width() / 2), image->width() / 20) << "centred";
    EXPECT_LT(elsewhere, letters / 10) << "the name stands alone";
}

}  // namespace
