#include "engine/render/Texture2D.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "engine/storage_TempFolder.h"

namespace {

// The start of a PNG whose header claims `width` x `height` pixels of RGBA.
std::string PngHeader(unsigned width, unsigned height) {
    std::string bytes("\x89PNG\r\n\x1a\n", 8);
    bytes += std::string("\0\0\0\x0d", 4) + "IHDR";
    for (unsigned v : {width, height})
        for (int shift = 24; shift >= 0; shift -= 8) bytes += static_cast<char>((v >> shift) & 0xff);
    bytes += std::string("\x08\x06\0\0\0", 5) + std::string(4, '\0');
    return bytes;
}

TEST(PictureFiles, APictureClaimingMoreThanTheLargestSideIsRefusedBeforeItIsDecoded) {
    storage_test::TempFolder folder;
    const std::string file = (folder / "huge.png").string();
    std::ofstream(file, std::ios::binary) << PngHeader(16000, 16000);
    std::string error;
    EXPECT_EQ(engine::Texture2D::LoadFromFile(file, &error), nullptr);
    EXPECT_NE(error.find("16000x16000 is larger than 8192 pixels a side"), std::string::npos) << error;
    EXPECT_NE(error.find(file), std::string::npos) << error;
}

TEST(PictureFiles, APictureAtTheLargestSideStillLoads) {
    storage_test::TempFolder folder;
    const std::string file = (folder / "strip.png").string();
    engine::Texture2D strip(engine::Texture2D::kMaxFileSide, 1);
    ASSERT_TRUE(strip.SavePng(file));
    auto loaded = engine::Texture2D::LoadFromFile(file);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->width(), engine::Texture2D::kMaxFileSide);
}

}  // namespace
