#include <gmock/gmock.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/render/Texture2D.h"
#include "support/RunExecutable.h"

namespace fs = std::filesystem;

namespace {
// At 540 x 960 the canvas (reference 1080 x 1920) is drawn at half size. The balance label is centred
// 590 units above the screen centre and 130 high; the title 820 above and 90 high. Rows count from
// the bottom of the picture.
struct Band {
    int bottom, top;
};
constexpr Band kBalance{480 + 295 - 33, 480 + 295 + 33};
constexpr Band kTitle{480 + 410 - 22, 480 + 410 + 22};

std::shared_ptr<engine::Texture2D> Shot(const std::string& args, const fs::path& png) {
    RunResult r = Lanesiege("--scene gallery/economy --headless --screen 540x960 " + args + " --screenshot " +
                            png.string());
    EXPECT_EQ(r.code, 0) << r.out;
    std::string error;
    auto image = engine::Texture2D::LoadFromFile(png.string(), &error);
    EXPECT_TRUE(image) << error;
    return image;
}

int DifferingPixels(const engine::Texture2D& a, const engine::Texture2D& b, Band band) {
    int n = 0;
    for (int y = band.bottom; y <= band.top; ++y)
        for (int x = 0; x < a.width(); ++x) n += a.GetPixel(x, y) == b.GetPixel(x, y) ? 0 : 1;
    return n;
}

int GoldPixels(const engine::Texture2D& a, Band band) {
    int n = 0;
    for (int y = band.bottom; y <= band.top; ++y)
        for (int x = 0; x < a.width(); ++x) {
            engine::Texture2D::Pixel p = a.GetPixel(x, y);
            n += p.r > 200 && p.g > 160 && p.b < 120 ? 1 : 0;
        }
    return n;
}
}  // namespace

TEST(EconomyGalleryFrame, TheBalanceShownChangesAfterASpendAndStaysOnTheNextRun) {
    fs::path dir = fs::temp_directory_path() / ("lanesiege-economy-gallery-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    // The built-in player taps "Spend 30" on frame 40; the count has settled a second later.
    auto before = Shot("--frames 130 --data-dir " + (dir / "untouched").string(), dir / "before.png");
    auto after = Shot("--autoplay --frames 130 --data-dir " + (dir / "played").string(), dir / "after.png");
    auto again = Shot("--frames 60 --data-dir " + (dir / "played").string(), dir / "again.png");
    ASSERT_TRUE(before && after && again);
    EXPECT_GT(GoldPixels(*before, kBalance), 300) << "500 is drawn";
    EXPECT_GT(GoldPixels(*after, kBalance), 300) << "470 is drawn";
    EXPECT_GT(DifferingPixels(*before, *after, kBalance), 300) << "the balance text changed";
    EXPECT_EQ(DifferingPixels(*before, *after, kTitle), 0)
        << "and nothing else moved in the picture's top rows";
    EXPECT_EQ(DifferingPixels(*after, *again, kBalance), 0) << "the spent balance was kept on the device";
    if (!std::getenv("KEEP_PNG")) fs::remove_all(dir);
}
