/*
 * Checks how draw items are culled, grouped into instanced runs and ordered, without needing a GL
 * context. A test adds items and calls Batch, which runs Begin, fits a shadow map to the receivers
 * found there, and passes the fit to Finish. Runs are ranges, by first and count, into one shared
 * instances array. Tests recognise a copy by its model matrix, where elements 12 and 14 hold the x
 * and z of its position.
 */
#include "engine/render/SceneBatcher.h"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/CameraMath.h"
#include "engine/render/ShadowFit.h"
#include "engine/render/Texture2D.h"

namespace engine::internal {
namespace {

// A camera at the origin looking along +z at a 960-pixel-high screen; the sun straight down.
class Batching : public ::testing::Test {
protected:
    Batching() {
        pose_.fieldOfView = 60.0f;
        pose_.nearClip = 0.5f;
        pose_.farClip = 500.0f;
        pose_.aspect = 540.0f / 960.0f;
        view_.viewProjection = CameraProjection(pose_) * CameraView(pose_);
        // Pixels covered by one unit at depth 1: 960 / (2 × tan 30°) is about 831. A sphere of
        // radius 0.5 at depth 5 then has a radius of 0.5 × 831 / 5, about 83 pixels.
        view_.pixelsAtUnitDepth = 960.0f / (2.0f * std::tan(glm::radians(30.0f)));
    }

    // The reference points into a vector that may move when it grows, so it is good only until the
    // next Add. Tests set fields on it straight away.
    DrawItem& Add(MeshKind mesh, glm::vec3 at, float size = 1.0f) {
        DrawItem& it = items_.emplace_back();
        it.mesh = mesh;
        // The scale applies first and the move second, so the position itself is not scaled.
        it.model = glm::scale(glm::translate(glm::mat4(1.0f), at), glm::vec3(size));
        return it;
    }

    // Both steps, with a shadow map fitted to the receivers when the view has shadows.
    std::optional<ShadowFit> Batch() {
        // Begin must come first, as the receivers' bounds that the fit is built from are read from
        // its result.
        batcher_.Begin(items_, view_);
        std::optional<ShadowFit> fit;
        if (view_.shadows && batcher_.hasReceivers()) {
            ShadowFitInput in;
            in.camera = pose_;
            in.screenHeight = 960;
            in.receiversMin = batcher_.receiversMin();
            in.receiversMax = batcher_.receiversMax();
            fit = FitShadow(in);
        }
        // Null tells Finish that there is no shadow map, either because shadows are off or because
        // nothing receives them. The fit is returned after this call, so tests see it as Finish
        // left it.
        batcher_.Finish(fit ? &*fit : nullptr);
        return fit;
    }

    int CopiesIn(const std::vector<InstanceRun>& runs) const {
        int n = 0;
        for (const InstanceRun& r : runs) n += static_cast<int>(r.count);
        return n;
    }

    CameraPose pose_;
    BatchView view_;
    std::vector<DrawItem> items_;
    SceneBatcher batcher_;
};

TEST_F(Batching, DrawsCopiesOfOneMeshAndMaterialInOneRun) {
    // x runs over -2 to 2 and z over 10 to 59. Half the view's width at depth 10 is about 3.2, so
    // no box is culled and all 50 must be in the run.
    for (int i = 0; i < 50; ++i) Add(MeshKind::Box, {static_cast<float>(i % 5) - 2.0f, 0.0f, 10.0f + i});
    Batch();
    ASSERT_EQ(batcher_.opaque().size(), 1u);
    EXPECT_EQ(batcher_.opaque()[0].count, 50u);
    EXPECT_EQ(batcher_.instances().size(), 50u);
    EXPECT_EQ(batcher_.visible(), 50);
}

TEST_F(Batching, SplitsRunsByPictureAndLightingButNotByColour) {
    Texture2D picture(2, 2);
    Add(MeshKind::Box, {0, 0, 10}).color = {1, 0, 0, 1};
    Add(MeshKind::Box, {0, 0, 11}).color = {0, 0, 1, 1};
    Add(MeshKind::Box, {0, 0, 12}).texture = &picture;
    Add(MeshKind::Box, {0, 0, 13}).lit = false;
    Batch();
    // The red and blue boxes share a run, while the textured and the unlit box get one each: 2 + 1
    // + 1 = 4 copies in three runs.
    ASSERT_EQ(batcher_.opaque().size(), 3u);
    EXPECT_EQ(CopiesIn(batcher_.opaque()), 4);
    int textured = 0, unlit = 0;
    for (const InstanceRun& r : batcher_.opaque()) {
        textured += (r.variant & LitVariant::kTextured) ? 1 : 0;
        unlit += (r.variant & LitVariant::kLit) ? 0 : 1;
    }
    EXPECT_EQ(textured, 1);
    EXPECT_EQ(unlit, 1);
}

TEST_F(Batching, LeavesOutWhatTheCameraCannotSee) {
    // The one in view. At its depth the view reaches about 3.2 to either side, far short of x = 80
    // below, and the far plane is at 500.
    Add(MeshKind::Sphere, {0, 0, 10});
    Add(MeshKind::Sphere, {0, 0, -10});  // behind
    Add(MeshKind::Sphere, {80, 0, 10});  // far off to the side
    Add(MeshKind::Sphere, {0, 0, 900});  // beyond the far plane
    Batch();
    EXPECT_EQ(batcher_.visible(), 1);
    EXPECT_EQ(batcher_.culled(), 3);
    EXPECT_EQ(batcher_.instances().size(), 1u);
}

TEST_F(Batching, KeepsAnUnseenCasterWhoseShadowFallsIntoTheView) {
    view_.shadows = true;
    // A quarter turn about x takes the forward direction from +z to -y. The view holds its own
    // matrix, position and direction, so they have to be derived again whenever the pose changes.
    pose_.position = {0, 20, 0};
    pose_.rotation = glm::angleAxis(glm::radians(90.0f), glm::vec3(1, 0, 0));  // looking straight down
    view_.viewProjection = CameraProjection(pose_) * CameraView(pose_);
    view_.cameraPosition = pose_.position;
    view_.cameraForward = pose_.rotation * glm::vec3(0, 0, 1);
    Add(MeshKind::Plane, {0, 0, 0}, 4.0f).castShadows = false;  // the ground, 40 x 40 m
    // Right above the camera, out of its view, between the sun and the ground.
    Add(MeshKind::Box, {0, 30, 0}, 2.0f).receiveShadows = false;
    Add(MeshKind::Box, {300, 30, 0}, 2.0f);  // nowhere near
    auto fit = Batch();
    ASSERT_TRUE(fit);
    ASSERT_EQ(batcher_.casters().size(), 1u);
    EXPECT_EQ(batcher_.casters()[0].mesh, MeshKind::Box);
    EXPECT_EQ(batcher_.casters()[0].count, 1u);
    // Three items, but one visible and one culled: the box above the camera counts as neither,
    // being kept for the shadow map alone.
    EXPECT_EQ(batcher_.visible(), 1);
    EXPECT_EQ(batcher_.culled(), 1);
    // The map's depth reaches up to the caster.
    EXPECT_GE(fit->zNear, fit->ToLight({0, 31, 0}).z);
    // The one opaque run is the ground; the caster must not be drawn to the screen.
    ASSERT_EQ(batcher_.opaque().size(), 1u);
    EXPECT_TRUE(batcher_.opaque()[0].variant & LitVariant::kShadowed);
}

TEST_F(Batching, DrawsOnlyTheLitSideOfClosedUnmirroredCastersIntoTheMap) {
    view_.shadows = true;
    pose_.position = {0, 20, 0};
    pose_.rotation = glm::angleAxis(glm::radians(90.0f), glm::vec3(1, 0, 0));
    view_.viewProjection = CameraProjection(pose_) * CameraView(pose_);
    view_.cameraPosition = pose_.position;
    view_.cameraForward = pose_.rotation * glm::vec3(0, 0, 1);
    Add(MeshKind::Plane, {0, 0, 0}, 4.0f).castShadows = false;
    struct Case {
        MeshKind mesh;
        glm::vec3 scale;
        bool closed;
    };
    // Quad and plane are flat sheets with no inside, so both of their sides matter. A negative
    // scale on one axis reverses the winding of the triangles, so even a box cannot count as
    // closed then.
    const Case cases[] = {
        {MeshKind::Box, {1, 1, 1}, true},
        {MeshKind::Sphere, {1, 2, 1}, true},
        {MeshKind::Capsule, {1, 1, 1}, true},
        {MeshKind::Cylinder, {1, 1, 1}, true},
        {MeshKind::Cone, {1, 1, 1}, true},
        {MeshKind::Quad, {1, 1, 1}, false},
        {MeshKind::Plane, {0.1f, 1, 0.1f}, false},
        {MeshKind::Box, {-1, 1, 1}, false},  // mirrored: its outside faces point in
    };
    for (const Case& c : cases) {
        // The place in the table is coded in x: indexes 0 to 7 give -7 to 7 in steps of 2. Taking
        // the address works because c is a reference into the array.
        float x = static_cast<float>(&c - cases) * 2.0f - 7.0f;
        // Add takes a single size, so its matrix is replaced to allow a different scale on each
        // axis.
        Add(c.mesh, {x, 1, 0}).model = glm::scale(glm::translate(glm::mat4(1.0f), {x, 1, 0}), c.scale);
    }
    ASSERT_TRUE(Batch());
    // All eight must be there, otherwise the loop below would pass by checking fewer copies.
    ASSERT_EQ(CopiesIn(batcher_.casters()), static_cast<int>(std::size(cases)));
    for (const InstanceRun& run : batcher_.casters())
        for (std::uint32_t i = run.first; i < run.first + run.count; ++i) {
            float x = batcher_.instances()[i].model[12];
            // Undoes the coding of x: -3 gives (-3 + 7) / 2 = 2, the capsule. Rounding absorbs
            // small float errors.
            const Case& c = cases[static_cast<size_t>(std::lround((x + 7.0f) / 2.0f))];
            EXPECT_EQ(run.closed, c.closed) << "copy at x = " << x;
        }
}

TEST_F(Batching, PicksShadedVariantsOnlyWhenSomethingCasts) {
    view_.shadows = true;
    // The box still receives shadows, so a map is fitted; the plain variant is chosen because
    // there is no caster to fill it.
    Add(MeshKind::Box, {0, 0, 10}).castShadows = false;
    Batch();
    ASSERT_EQ(batcher_.opaque().size(), 1u);
    EXPECT_FALSE(batcher_.opaque()[0].variant & LitVariant::kShadowed);
    EXPECT_TRUE(batcher_.casters().empty());
}

TEST_F(Batching, GivesRoundShapesFewerSidesWhenTheyAreSmallOnScreen) {
    Add(MeshKind::Sphere, {0, 0, 5}, 1.0f);    // about 83 pixels of radius
    Add(MeshKind::Sphere, {0, 0, 22}, 1.0f);   // about 19
    Add(MeshKind::Sphere, {0, 0, 200}, 0.5f);  // about a pixel
    Add(MeshKind::Box, {1, 0, 200}, 0.5f);     // boxes have one detail only
    Batch();
    // Each starts at a value other than the expected one, so a shape missing from the runs fails
    // its check.
    MeshDetail nearSphere = MeshDetail::Low, midSphere = MeshDetail::Low, farSphere = MeshDetail::Full,
               box = MeshDetail::Low;
    for (const InstanceRun& r : batcher_.opaque()) {
        // One copy is enough to identify a run here, as the three spheres differ in detail and so
        // cannot share one.
        const float z = batcher_.instances()[r.first].model[14];
        if (r.mesh == MeshKind::Box)
            box = r.detail;
        else if (z < 10.0f)
            nearSphere = r.detail;
        else if (z < 100.0f)
            midSphere = r.detail;
        else
            farSphere = r.detail;
    }
    EXPECT_EQ(nearSphere, MeshDetail::Full);
    EXPECT_EQ(midSphere, MeshDetail::Medium);
    EXPECT_EQ(farSphere, MeshDetail::Low);
    EXPECT_EQ(box, MeshDetail::Full);
}

TEST_F(Batching, DrawsTransparentItemsFarToNearMergingOnlyNeighboursThatDrawAlike) {
    Texture2D picture(2, 2);
    for (float z : {10.0f, 30.0f, 20.0f, 40.0f}) Add(MeshKind::Quad, {0, 0, z}).blend = SurfaceBlend::Alpha;
    // The index follows the order of adding, 10, 30, 20, 40, not the order of drawing.
    items_[2].texture = &picture;  // the one at 20 m
    Batch();
    std::vector<float> depths;
    // Walking the runs in order and the copies within them gives the true drawing order. Merging
    // 10 into the run of 40 and 30 would save a run but blend it before the nearer-than-30 picture
    // at 20.
    for (const InstanceRun& r : batcher_.transparent())
        for (std::uint32_t i = 0; i < r.count; ++i)
            depths.push_back(batcher_.instances()[r.first + i].model[14]);
    EXPECT_EQ(depths, (std::vector<float>{40, 30, 20, 10}));
    // 40 and 30 share a run; the picture at 20 splits it from 10.
    EXPECT_EQ(batcher_.transparent().size(), 3u);
}

}  // namespace
}  // namespace engine::internal
