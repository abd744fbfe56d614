#include <gmock/gmock.h>

#include <cstdio>
#include <filesystem>
#include <regex>
#include <string>

#include "engine/render/Texture2D.h"
#include "support/RunExecutable.h"
#include "support/TestFolder.h"

using engine::Texture2D;
using ::testing::HasSubstr;

namespace {
// A scratch folder per test for the picture and the data folder.
class GalleryScenes : public ::testing::Test {
protected:
    void SetUp() override {
        dir = TestFolder("lanesiege-gallery");
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    // Plays the scene's built-in script headless on a small screen and pictures its last frame.
    RunResult Autoplay(const std::string& scene, int frames) {
        shot = (dir / "shot.png").string();
        return Lanesiege("--headless --scene gallery/" + scene + " --autoplay --frames " +
                         std::to_string(frames) + " --screen 540x960 --screenshot " + shot + " --data-dir " +
                         (dir / "data").string());
    }
    std::shared_ptr<Texture2D> Picture() {
        std::string error;
        auto image = Texture2D::LoadFromFile(shot, &error);
        EXPECT_TRUE(image) << error;
        if (image) {
            EXPECT_EQ(image->width(), 540);
            EXPECT_EQ(image->height(), 960);
        }
        return image;
    }
    template <class Pred>
    static int Count(const Texture2D& t, Pred pred) {
        int n = 0;
        for (const Texture2D::Pixel& p : t.GetPixels()) n += pred(p) ? 1 : 0;
        return n;
    }
    // The last number that follows `prefix` in the output, or -1.
    static double LastNumberAfter(const std::string& out, const std::string& prefix) {
        double value = -1;
        for (size_t at = out.find(prefix); at != std::string::npos; at = out.find(prefix, at + 1))
            value = std::stod(out.substr(at + prefix.size()));
        return value;
    }
    std::filesystem::path dir;
    std::string shot;
};
}  // namespace

TEST_F(GalleryScenes, EveryGallerySceneRunsInAWindowOffscreen) {
    for (const char* scene : {"input", "painting", "navigation", "behaviours"}) {
        RunResult r = Lanesiege(std::string("--offscreen --scene gallery/") + scene +
                                " --frames 3 --data-dir " + (dir / "data").string());
        EXPECT_EQ(r.code, 0) << scene << ": " << r.out;
        EXPECT_THAT(r.out, ::testing::Not(HasSubstr("[error]"))) << scene;
    }
}

TEST_F(GalleryScenes, TheScriptedBrushPaintsTheBoardAndTheCoverageGrows) {
    RunResult r = Autoplay("painting", 210);
    ASSERT_EQ(r.code, 0) << r.out;
    EXPECT_GE(LastNumberAfter(r.out, "painting: coverage "), 10) << r.out;
    auto image = Picture();
    ASSERT_TRUE(image);
    // Paint fills the blue channel: the orange star turns magenta, the green ground azure.
    int paintedStar = Count(*image, [](auto p) { return p.r > 180 && p.g < 120 && p.b > 180; });
    int paintedGround = Count(*image, [](auto p) { return p.r < 90 && p.g > 110 && p.b > 180; });
    int unpaintedStar = Count(*image, [](auto p) { return p.r > 180 && p.g < 120 && p.b < 40; });
    EXPECT_GT(paintedStar, 2000);
    EXPECT_GT(unpaintedStar, 2000) << "only where the brush went";
    EXPECT_LT(paintedGround, paintedStar);
}

TEST_F(GalleryScenes, TheWalkerIsCarriedThroughTheTunnelToTheNorthSection) {
    RunResult r = Autoplay("navigation", 450);
    ASSERT_EQ(r.code, 0) << r.out;
    EXPECT_THAT(r.out, HasSubstr("navigation: the tunnel takes the walker over"));
    EXPECT_THAT(r.out, HasSubstr("navigation: the walker left the tunnel at (0.00, 3.50)"));
    auto image = Picture();
    ASSERT_TRUE(image);
    // The walker is the only strongly blue thing; north is up on the screen (rows run bottom-up).
    long rows = 0;
    int blue = 0;
    for (int y = 0; y < image->height(); ++y)
        for (int x = 0; x < image->width(); ++x) {
            Texture2D::Pixel p = image->GetPixel(x, y);
            if (p.b > 150 && p.b > p.r + 80 && p.b > p.g + 40) {
                ++blue;
                rows += y;
            }
        }
    ASSERT_GT(blue, 100);
    EXPECT_GT(rows / blue, 960 * 0.6) << "beyond the tunnel, high on the screen";
}

TEST_F(GalleryScenes, AHeldDragCountsAsPressedAndPansTheMap) {
    RunResult r = Autoplay("input", 160);
    ASSERT_EQ(r.code, 0) << r.out;
    EXPECT_THAT(r.out, HasSubstr("input: the hold counts as pressed"));
    std::smatch m;
    ASSERT_TRUE(std::regex_search(r.out, m,
                                  std::regex(R"(input: released, pan offset \((-?[0-9.]+), (-?[0-9.]+)\))")))
        << r.out;
    EXPECT_GT(std::abs(std::stod(m[1])) + std::abs(std::stod(m[2])), 0.3);
    auto image = Picture();
    ASSERT_TRUE(image);
    EXPECT_GT(Count(*image, [](auto p) { return p.r > 200 && p.g < 90 && p.b < 90; }), 200)
        << "the plane probe";
}

TEST_F(GalleryScenes, TheReleaseRayNamesWhatWasTapped) {
    RunResult r = Autoplay("behaviours", 90);
    ASSERT_EQ(r.code, 0) << r.out;
    EXPECT_THAT(r.out, HasSubstr("behaviours: the release ray hit Spinner"));
    EXPECT_THAT(r.out, HasSubstr("behaviours: the release ray hit Bouncy"));
    auto image = Picture();
    ASSERT_TRUE(image);
    EXPECT_GT(Count(*image, [](auto p) { return p.r > 150 && p.g > 120 && p.b < 80; }), 500) << "the spinner";
}
