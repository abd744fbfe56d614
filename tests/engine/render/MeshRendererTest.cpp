/*
 * Tests mesh renderers: their world bounds, the small point outline that stands in for a mesh,
 * private material copies, and loading render components from scene files. The bounds and outline
 * tests work on geometry alone, checking the outline against the vertices of the built mesh. The
 * material test follows one renderer as it moves from a shared material to its own copy and back.
 * The scene tests write files to a temporary asset folder, load them and read the component
 * fields.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ProceduralMesh.h"
#include "support/AssetFolder.h"
#include "support/EngineTest.h"

using namespace engine;

namespace {

class MeshBounds : public EngineTest {};

TEST_F(MeshBounds, TheBoxHoldsTheScaledTurnedMeshWhereItStands) {
    struct Case {
        MeshKind mesh;
        Vector3 position, euler, scale;
        Vector3 min, max;
    };
    // Sizes follow from the unscaled meshes. The cylinder reaches 1 up and down, so a y scale of 3
    // makes that 3, and the 90 degree turn about z lays it along x. The plane reaches 5 each way,
    // so scales of 0.5 and 2 give 2.5 and 10. The capsule's radius of 0.5 doubles to 1 around x =
    // 1, giving 0 to 2.
    const Case cases[] = {
        {MeshKind::Box, {0, 0, 0}, {0, 0, 0}, {1, 1, 1}, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
        {MeshKind::Capsule, {1, 1, 0}, {0, 0, 0}, {2, 1, 2}, {0, 0, -1}, {2, 2, 1}},
        {MeshKind::Cylinder, {0, 0, 0}, {0, 0, 90}, {1, 3, 1}, {-3, -0.5f, -0.5f}, {3, 0.5f, 0.5f}},
        {MeshKind::Cone, {0, 2, 0}, {0, 0, 0}, {2, 2, 2}, {-1, 1, -1}, {1, 3, 1}},
        {MeshKind::Plane, {0, 0, 0}, {0, 0, 0}, {0.5f, 1, 2}, {-2.5f, 0, -10}, {2.5f, 0, 10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(EnumName(c.mesh));
        auto* r = GameObject::Create("part")->AddComponent<MeshRenderer>();
        r->mesh = c.mesh;
        r->transform().SetPosition(c.position);
        r->transform().SetRotation(Quaternion::Euler(c.euler.x, c.euler.y, c.euler.z));
        r->transform().SetLocalScale(c.scale);
        // Read after mesh, position, rotation and scale are all set, since each of them affects
        // the box.
        Bounds b = r->bounds();
        EXPECT_LT(Vector3::Distance(b.min(), c.min), 1e-4f) << ToString(b.min());
        EXPECT_LT(Vector3::Distance(b.max(), c.max), 1e-4f) << ToString(b.max());
    }
}

// Along every one of many directions, the outline reaches at least as far as the mesh, and not much further.
TEST_F(MeshBounds, TheOutlineHoldsTheMeshAndHugsIt) {
    auto* r = GameObject::Create("part")->AddComponent<MeshRenderer>();
    // Relies on the mesh kinds being numbered from 0 without gaps, so a new kind is covered once
    // the count includes it.
    for (int k = 0; k < kMeshKindCount; ++k) {
        // The same renderer is reused, so the outline has to follow the current mesh and not one
        // kept from an earlier kind.
        r->mesh = static_cast<MeshKind>(k);
        SCOPED_TRACE(EnumName(r->mesh));
        internal::MeshData mesh = internal::BuildProceduralMesh(r->mesh);
        const std::vector<Vector3>& outline = r->localOutline();
        // Without points the reach below would stay at its starting value and give a confusing
        // failure.
        ASSERT_FALSE(outline.empty());
        EXPECT_LE(outline.size(), 34u) << "a few points, cheap to project";
        for (int i = 0; i < 200; ++i) {
            // Directions spread over the sphere (a golden-angle spiral).
            float y = 1.0f - 2.0f * (static_cast<float>(i) + 0.5f) / 200.0f, ring = std::sqrt(1.0f - y * y);
            // Together y, ring and this angle give a unit vector, so the reaches below are real
            // distances. The half step keeps y between -0.995 and 0.995, clear of the poles.
            float a = 2.39996f * static_cast<float>(i);
            Vector3 d(ring * std::cos(a), y, ring * std::sin(a));
            // Starts far below any real reach, so the first point always replaces it.
            float reachMesh = -1e9f, reachOutline = -1e9f;
            for (const auto& v : mesh.vertices)
                reachMesh = std::max(reachMesh, Vector3::Dot({v.position.x, v.position.y, v.position.z}, d));
            for (Vector3 p : outline) reachOutline = std::max(reachOutline, Vector3::Dot(p, d));
            // A point's dot product with d is how far it reaches that way. If the outline fell
            // short in some direction, part of the mesh would stick out of it. The slack here is
            // only for rounding, while the 0.1 below limits how loose the outline may be.
            EXPECT_GE(reachOutline, reachMesh - 1e-4f) << ToString(d);
            EXPECT_LE(reachOutline, reachMesh + 0.1f) << ToString(d);
        }
    }
}

}  // namespace

namespace {

using RenderComponents = EngineTest;

TEST_F(RenderComponents, ARenderersOwnMaterialChangesOnlyThatRenderer) {
    Material* shared = Material::Create("team");
    shared->color = Color::red();
    auto* a = GameObject::Create("a")->AddComponent<MeshRenderer>();
    auto* b = GameObject::Create("b")->AddComponent<MeshRenderer>();
    a->sharedMaterial = shared;
    b->sharedMaterial = shared;

    // The first call to material() copies the shared material and puts the copy in the renderer's
    // sharedMaterial slot. Later calls return that same copy, so edits through it do not reach
    // renderer b.
    Material* own = a->material();
    ASSERT_NE(own, shared);
    EXPECT_EQ(own->color, Color::red());
    EXPECT_EQ(own->name, "team (Instance)");
    own->SetColor("_EmissionColor", Color(1, 1, 0));
    EXPECT_EQ(a->material(), own) << "the copy is made once";
    EXPECT_EQ(a->sharedMaterial.get(), own);
    EXPECT_EQ(b->sharedMaterial.get(), shared);
    // The shared material must keep its black emission, or recolouring one renderer would recolour
    // others that use it.
    EXPECT_EQ(shared->emissionColor, Color::black());
    EXPECT_EQ(own->emissionColor, Color(1, 1, 0));

    // Giving the renderer a shared material again and asking once more makes a fresh copy of that.
    a->SetSharedMaterial(shared);
    // The earlier copy's yellow emission must not return, because the new copy is taken from the
    // shared material as it is now.
    Material* again = a->material();
    EXPECT_NE(again, own);
    EXPECT_EQ(again->emissionColor, Color::black());
}

class RenderSceneFiles : public EngineTest {
protected:
    // Writes the material before returning the options that point at the folder, so the file is
    // there when a scene refers to it. It uses the assets member, so it can only run once this
    // fixture has been constructed.
    ApplicationOptions Options() override {
        assets.Write(
            "materials/red.json",
            R"({"type": "Material", "color": "#E63833", "emissionColor": [0.2, 0, 0], "renderMode": "Opaque"})");
        return assets.Options();
    }
    bool Load(const std::string& text) { return assets.LoadScene(text); }
    AssetFolder assets{"lanesiege-render"};
};

TEST_F(RenderSceneFiles, SceneFilesSetTheRenderComponentsFields) {
    // Each object sets values that the checks below read back. Boom's sub-emitter names its child
    // by path although the child appears later in the text, so the link can only be made once both
    // objects exist.
    ASSERT_TRUE(Load(R"({"objects": [
        {"name": "Cam", "tag": "MainCamera", "position": [0, 20, -30], "rotation": [55, 0, 0],
         "components": [{"type": "Camera", "fieldOfView": 50, "backgroundColor": "#102030", "farClipPlane": 200}]},
        {"name": "Sun", "rotation": [50, 30, 0],
         "components": [{"type": "Light", "intensity": 1.2, "shadows": false}]},
        {"name": "Tower", "components": [{"type": "MeshRenderer", "mesh": "Cylinder",
                                          "sharedMaterial": "materials/red.json", "castShadows": false}]},
        {"name": "Boom", "components": [{"type": "ParticleSystem", "playOnAwake": false, "burstCount": 30,
            "shape": "Cone", "blendMode": "Alpha", "startColor": [1, 0.5, 0, 1],
            "subEmitters": [{"system": "Boom/Sparks", "trigger": "Death"}]}],
         "children": [{"name": "Sparks", "components": [{"type": "ParticleSystem", "playOnAwake": false}]}]}
    ]})"))
        << log.Texts(LogLevel::Error).back();
    Camera* cam = Camera::main();
    ASSERT_NE(cam, nullptr);
    EXPECT_EQ(cam->fieldOfView, 50.0f);
    EXPECT_EQ(cam->farClipPlane, 200.0f);
    // The colour text holds two hex digits per channel, so blue is 0x30 = 48, and 48 / 255 is
    // about 0.188.
    EXPECT_NEAR(cam->backgroundColor.b, 0x30 / 255.0f, 1e-6f);
    auto* tower = FindGameObject("Tower")->GetComponent<MeshRenderer>();
    EXPECT_EQ(tower->mesh, MeshKind::Cylinder);
    EXPECT_FALSE(tower->castShadows);
    // Stops here when the material did not load, since the next lines read through the pointer.
    ASSERT_NE(tower->sharedMaterial.get(), nullptr);
    EXPECT_NEAR(tower->sharedMaterial->color.r, 0xE6 / 255.0f, 1e-6f);
    EXPECT_EQ(tower->sharedMaterial->emissionColor, Color(0.2f, 0, 0));
    EXPECT_FALSE(FindGameObject("Sun")->GetComponent<Light>()->shadows);
    auto* boom = FindGameObject("Boom")->GetComponent<ParticleSystem>();
    EXPECT_EQ(boom->shape, ParticleShape::Cone);
    EXPECT_EQ(boom->blendMode, ParticleBlend::Alpha);
    ASSERT_EQ(boom->subEmitters.size(), 1u);
    // The path must end as a reference to the live component on the child object, not to a
    // separate copy.
    EXPECT_EQ(boom->subEmitters[0].system.get(), FindGameObject("Sparks")->GetComponent<ParticleSystem>());
}

TEST_F(RenderSceneFiles, AnUnknownMeshIsALoadErrorNamingThePlace) {
    EXPECT_FALSE(
        Load(R"({"objects": [{"name": "X", "components": [{"type": "MeshRenderer", "mesh": "Teapot"}]}]})"));
    auto errors = log.Texts(LogLevel::Error);
    // Must stop the test when the log is empty, because back() on an empty list is undefined.
    ASSERT_FALSE(errors.empty());
    // The message has to name the file, the field and the bad value, so whoever edits the scene
    // can find the mistake.
    EXPECT_NE(errors.back().find("scene.json"), std::string::npos) << errors.back();
    EXPECT_NE(errors.back().find("mesh"), std::string::npos) << errors.back();
    EXPECT_NE(errors.back().find("Teapot"), std::string::npos) << errors.back();
}

}  // namespace
