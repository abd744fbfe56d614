/*
 * Checks that pictures are made on first request by a maker registered under a name and then kept,
 * that a second registration under that name is ignored, and that a failed maker is reported once.
 */
#include <gtest/gtest.h>

#include "engine/render/PictureCache.h"
#include "engine/render/Texture2D.h"
#include "support/EngineTest.h"

namespace engine {
namespace {

class PictureMakers : public EngineTest {};

TEST_F(PictureMakers, AMakerRunsOnceWhenItsPictureIsFirstAskedFor) {
    int made = 0;
    PictureCache::RegisterMaker("portraits/test", [&] {
        ++made;
        return std::make_shared<Texture2D>(4, 4);
    });
    EXPECT_EQ(made, 0) << "nothing is drawn until the picture is";
    std::shared_ptr<Texture2D> first = PictureCache::Get("portraits/test");
    std::shared_ptr<Texture2D> again = PictureCache::Get("portraits/test");
    EXPECT_EQ(made, 1);
    ASSERT_TRUE(first);
    // Compares the pointers, so both calls must return the same texture and not two equal ones.
    EXPECT_EQ(first, again);
}

TEST_F(PictureMakers, TheFirstMakerForANameStays) {
    PictureCache::RegisterMaker("portraits/test", [] { return std::make_shared<Texture2D>(2, 2); });
    // The name is also used by the test above, so this relies on makers not carrying over from one
    // test to the next.
    PictureCache::RegisterMaker("portraits/test", [] { return std::make_shared<Texture2D>(8, 8); });
    EXPECT_EQ(PictureCache::Get("portraits/test")->width(), 2);
}

TEST_F(PictureMakers, AMakerThatFailsLeavesThePictureMissingWithOneError) {
    PictureCache::RegisterMaker("portraits/none", [] { return std::shared_ptr<Texture2D>(); });
    EXPECT_FALSE(PictureCache::Get("portraits/none"));
    // Asking again must neither succeed nor log a second error, so the failure has to be
    // remembered.
    EXPECT_FALSE(PictureCache::Get("portraits/none"));
    EXPECT_EQ(log.Count(LogLevel::Error, "Picture 'portraits/none' could not be made"), 1);
}

}  // namespace
}  // namespace engine
