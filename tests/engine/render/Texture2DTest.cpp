/*
 * Checks which pixels a texture asks to have uploaded again, and how picture files are limited in
 * size. A copy elsewhere is known by the version it last took: PendingUpload compares that version
 * with the texture's own, Apply records changes, and MarkUploaded starts a new gathering of
 * changes.
 */
#include "engine/render/Texture2D.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "engine/storage/TempFolder.h"

using engine::Texture2D;
using Kind = Texture2D::Upload::Kind;
using Region = Texture2D::Region;

TEST(TextureUpload, AFreshCopyTakesTheWholePictureAndACurrentOneNothing) {
    Texture2D t(8, 4);
    Texture2D::Upload first = t.PendingUpload(0);
    EXPECT_EQ(first.kind, Kind::Whole);
    EXPECT_EQ(first.region, (Region{0, 0, 8, 4}));
    // Four bytes a pixel: 8 x 4 x 4 = 128.
    EXPECT_EQ(first.bytes(), 8u * 4 * 4);
    t.MarkUploaded();
    EXPECT_EQ(t.PendingUpload(t.version()).kind, Kind::None);
}

TEST(TextureUpload, ChangedRectanglesGatherIntoOnePartClippedToThePicture) {
    Texture2D t(16, 16);
    std::uint64_t uploaded = t.version();
    t.MarkUploaded();
    t.Apply(Region{2, 3, 4, 2});
    t.Apply(Region{10, 1, 20, 1});  // runs past the right edge
    Texture2D::Upload up = t.PendingUpload(uploaded);
    EXPECT_EQ(up.kind, Kind::Part);
    // The first rectangle spans x 2 to 6 and y 3 to 5; the second, clipped at 16, spans x 10 to 16
    // and y 1 to 2. The box round both starts at (2, 1) and is 14 by 4.
    EXPECT_EQ(up.region, (Region{2, 1, 14, 4}));
    EXPECT_EQ(up.bytes(), 14u * 4 * 4);
}

TEST(TextureUpload, AnEmptyOrOutsideRectangleChangesNothing) {
    Texture2D t(4, 4);
    std::uint64_t v = t.version();
    t.Apply(Region{1, 1, 0, 3});
    t.Apply(Region{-5, 0, 3, 3});
    t.Apply(Region{4, 4, 2, 2});
    EXPECT_EQ(t.version(), v);
}

TEST(TextureUpload, AWholeApplyOrACopyThatFellBehindTakesEverything) {
    Texture2D t(16, 16);
    std::uint64_t stale = t.version();
    t.MarkUploaded();
    t.Apply(Region{0, 0, 2, 2});
    std::uint64_t other = t.version();
    t.MarkUploaded();  // one copy caught up; the one at `stale` did not
    t.Apply(Region{5, 5, 1, 1});
    EXPECT_EQ(t.PendingUpload(other).kind, Kind::Part);
    EXPECT_EQ(t.PendingUpload(other).region, (Region{5, 5, 1, 1}));
    // The gathered part holds only changes since the last MarkUploaded. The stale copy also lacks
    // the earlier 2 x 2 change, so a part would leave it wrong.
    EXPECT_EQ(t.PendingUpload(stale).kind, Kind::Whole);
    t.Apply();
    EXPECT_EQ(t.PendingUpload(other).kind, Kind::Whole);
}

namespace {

// The start of a PNG whose header claims `width` x `height` pixels of RGBA.
std::string PngHeader(unsigned width, unsigned height) {
    // The explicit lengths keep the zero bytes, at which a plain C string would end.
    std::string bytes("\x89PNG\r\n\x1a\n", 8);
    bytes += std::string("\0\0\0\x0d", 4) + "IHDR";
    // PNG stores numbers with the highest byte first: 16000 becomes 00 00 3E 80.
    for (unsigned v : {width, height})
        for (int shift = 24; shift >= 0; shift -= 8) bytes += static_cast<char>((v >> shift) & 0xff);
    bytes += std::string("\x08\x06\0\0\0", 5) + std::string(4, '\0');
    return bytes;
}

TEST(PictureFiles, APictureClaimingMoreThanTheLargestSideIsRefusedBeforeItIsDecoded) {
    storage_test::TempFolder folder;
    const std::string file = (folder / "huge.png").string();
    // The temporary stream closes at the end of the statement, so the bytes are on disk before the
    // load. No pixel data follows the header, so the size error can only come from the header.
    std::ofstream(file, std::ios::binary) << PngHeader(16000, 16000);
    std::string error;
    EXPECT_EQ(engine::Texture2D::LoadFromFile(file, &error), nullptr);
    EXPECT_NE(error.find("16000x16000 is larger than 8192 pixels a side"), std::string::npos) << error;
    EXPECT_NE(error.find(file), std::string::npos) << error;
}

TEST(PictureFiles, APictureAtTheLargestSideStillLoads) {
    storage_test::TempFolder folder;
    const std::string file = (folder / "strip.png").string();
    // The limit itself is allowed, and a height of one pixel keeps the picture small.
    engine::Texture2D strip(engine::Texture2D::kMaxFileSide, 1);
    ASSERT_TRUE(strip.SavePng(file));
    auto loaded = engine::Texture2D::LoadFromFile(file);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->width(), engine::Texture2D::kMaxFileSide);
}

}  // namespace
