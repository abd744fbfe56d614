/*
 * Exercises the rendering components through the engine's objects, scenes and frames: cameras,
 * materials, particle systems and screenshots, then the same kinds of component read from scene
 * files. The first fixture builds objects in code and steps time with Frames. The second writes a
 * material and a scene into a temporary asset folder and loads them, so field names, references
 * and error messages are tested as a scene author meets them.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderService.h"
#include "engine/render/ScreenCapture.h"
#include "support/EngineTest.h"

using namespace engine;

namespace {

class RenderComponents : public EngineTest {};

// The new game object owns the camera, so the pointer is good only until that object is destroyed.
Camera* MakeCamera(const std::string& name) { return GameObject::Create(name)->AddComponent<Camera>(); }

// Walks one pair of cameras through the choice: creation order decides first, the tag then
// overrides it, and a disabled camera or one on an inactive object does not count, tagged or not.
TEST_F(RenderComponents, MainCameraPrefersTheTaggedOneThenTheFirstEnabled) {
    EXPECT_EQ(Camera::main(), nullptr);
    Camera* first = MakeCamera("first");
    Camera* second = MakeCamera("second");
    EXPECT_EQ(Camera::main(), first);
    second->gameObject().tag = "MainCamera";
    EXPECT_EQ(Camera::main(), second);
    second->SetEnabled(false);
    EXPECT_EQ(Camera::main(), first);
    first->gameObject().SetActive(false);
    EXPECT_EQ(Camera::main(), nullptr);
    second->SetEnabled(true);
    // Destruction takes effect at once, so the pointer in second must not be used after this. The
    // answer is still null because the first camera's object is inactive.
    DestroyImmediate(&second->gameObject());
    EXPECT_EQ(Camera::main(), nullptr);
    first->gameObject().SetActive(true);
    EXPECT_EQ(Camera::allCameras(), std::vector<Camera*>{first});
}

TEST_F(RenderComponents, CameraPointsUseTheScreenSize) {
    Camera* cam = MakeCamera("cam");
    cam->transform().SetPosition({0, 10, 0});
    cam->transform().SetRotation(Quaternion::Euler(90, 0, 0));  // looking straight down
    ASSERT_EQ(Screen::width(), 1080);
    // The origin lies on the view axis, so it lands at the middle of the 1080 x 1920 screen. The z
    // result is the depth in front of the camera, here its height of 10.
    Vector3 s = cam->WorldToScreenPoint({0, 0, 0});
    EXPECT_NEAR(s.x, 540.0f, 1e-3f);
    EXPECT_NEAR(s.y, 960.0f, 1e-3f);
    EXPECT_NEAR(s.z, 10.0f, 1e-4f);
    // Screen up is world +z for a camera looking down with no roll.
    EXPECT_GT(cam->WorldToScreenPoint({0, 0, 1}).y, 960.0f);

    Ray ray = cam->ScreenPointToRay({540, 960, 0});
    EXPECT_NEAR(ray.direction.y, -1.0f, 1e-5f);
    // The z of a screen point is read as depth. At depth 10 from a camera 10 up looking straight
    // down, every pixel maps to y = 0, and projecting the point again must give the same pixel.
    Vector3 w = cam->ScreenToWorldPoint({100, 300, 10});
    EXPECT_NEAR(w.y, 0.0f, 1e-4f);
    Vector3 back = cam->WorldToScreenPoint(w);
    EXPECT_NEAR(back.x, 100.0f, 1e-2f);
    EXPECT_NEAR(back.y, 300.0f, 1e-2f);

    // The matrix gives homogeneous coordinates, so x and y become pixels only after the division
    // by w, which WorldToScreenPoint has already done.
    Vector4 h = cam->worldToScreenMatrix() * Vector4(3, 0, 2, 1);
    Vector3 direct = cam->WorldToScreenPoint({3, 0, 2});
    EXPECT_NEAR(h.x / h.w, direct.x, 1e-2f);
    EXPECT_NEAR(h.y / h.w, direct.y, 1e-2f);
    Vector3 vp = cam->WorldToViewportPoint({0, 0, 0});
    EXPECT_NEAR(vp.x, 0.5f, 1e-5f);
}

TEST_F(RenderComponents, ARenderersOwnMaterialChangesOnlyThatRenderer) {
    Material* shared = Material::Create("team");
    shared->color = Color::red();
    auto* a = GameObject::Create("a")->AddComponent<MeshRenderer>();
    auto* b = GameObject::Create("b")->AddComponent<MeshRenderer>();
    a->sharedMaterial = shared;
    b->sharedMaterial = shared;

    // The first call to material() clones the shared material and puts the clone in the renderer's
    // sharedMaterial slot. Later calls return that clone, so edits through it leave the original
    // and the other renderer alone.
    Material* own = a->material();
    ASSERT_NE(own, shared);
    EXPECT_EQ(own->color, Color::red());
    EXPECT_EQ(own->name, "team (Instance)");
    own->SetColor("_EmissionColor", Color(1, 1, 0));
    EXPECT_EQ(a->material(), own) << "the copy is made once";
    EXPECT_EQ(a->sharedMaterial.get(), own);
    EXPECT_EQ(b->sharedMaterial.get(), shared);
    EXPECT_EQ(shared->emissionColor, Color::black());
    EXPECT_EQ(own->emissionColor, Color(1, 1, 0));

    // Giving the renderer a shared material again and asking once more makes a fresh copy of that.
    a->SetSharedMaterial(shared);
    Material* again = a->material();
    EXPECT_NE(again, own);
    // Black shows that the copy was taken from the shared material and not from the earlier,
    // recoloured copy.
    EXPECT_EQ(again->emissionColor, Color::black());
}

// "_Color" and "_EmissionColor" reach the material's own colour fields, while other names are kept
// as extra properties. Such a name does not exist until it is set, a missing float reads as 0, and
// Clone carries the extra values along.
TEST_F(RenderComponents, MaterialPropertiesByName) {
    Material* m = Material::Create();
    m->SetColor("_Color", Color::blue());
    EXPECT_EQ(m->color, Color::blue());
    EXPECT_EQ(m->GetColor("_EmissionColor"), Color::black());
    EXPECT_FALSE(m->HasProperty("_Tint"));
    m->SetColor("_Tint", Color::green());
    m->SetFloat("_PaintMode", 1.0f);
    EXPECT_TRUE(m->HasProperty("_Tint"));
    EXPECT_EQ(m->GetColor("_Tint"), Color::green());
    EXPECT_EQ(m->GetFloat("_PaintMode"), 1.0f);
    EXPECT_EQ(m->GetFloat("_Missing"), 0.0f);
    auto copy = m->Clone();
    EXPECT_EQ(copy->GetColor("_Tint"), Color::green());
    EXPECT_EQ(copy->GetFloat("_PaintMode"), 1.0f);
}

ParticleSystem* MakeBurst(int count, float lifetime, bool playOnAwake = true) {
    GameObject* go = GameObject::Create("fx");
    // The object stays off while the fields are set, because turning it on is what starts a system
    // with playOnAwake. Adding the component to an active object could start it with the default
    // burst and lifetime.
    go->SetActive(false);
    auto* ps = go->AddComponent<ParticleSystem>();
    ps->burstCount = count;
    ps->startLifetime = lifetime;
    ps->duration = 0.2f;
    ps->playOnAwake = playOnAwake;
    go->SetActive(true);
    return ps;
}

TEST_F(RenderComponents, AnEffectPlaysWhenItsObjectTurnsOnAndEndsAfterItsLifetime) {
    ParticleSystem* ps = MakeBurst(8, 0.5f);
    EXPECT_TRUE(ps->isPlaying());
    // The burst comes with the first frame after the start, not with the activation itself.
    Frames(1);
    EXPECT_EQ(ps->particleCount(), 8);
    Frames(40);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->isPlaying());
    // Pooled effects are reused by turning them off and on again.
    ps->gameObject().SetActive(false);
    ps->gameObject().SetActive(true);
    Frames(1);
    EXPECT_EQ(ps->particleCount(), 8);
    ps->gameObject().SetActive(false);
    // Turning the object off drops live particles at once, without a frame, so a reused effect
    // begins empty.
    EXPECT_EQ(ps->particleCount(), 0);
}

TEST_F(RenderComponents, WithoutPlayOnAwakeNothingComesUntilPlayOrEmit) {
    ParticleSystem* ps = MakeBurst(5, 1.0f, false);
    Frames(3);
    EXPECT_FALSE(ps->isPlaying());
    EXPECT_EQ(ps->particleCount(), 0);
    ps->Emit(3);
    // Emit adds its particles immediately, with no frame and no Play.
    EXPECT_EQ(ps->particleCount(), 3);
    ps->Play();
    Frames(1);
    // Play adds the burst of 5 to the 3 emitted particles that are still alive, which makes 8.
    EXPECT_EQ(ps->particleCount(), 8);
}

TEST_F(RenderComponents, PausedTimeFreezesParticles) {
    ParticleSystem* ps = MakeBurst(4, 0.5f);
    Frames(1);
    Time::SetTimeScale(0.0f);
    // Far more frames than the 0.5 s lifetime needs at normal speed, so the particles survive only
    // because their age follows scaled time.
    Frames(120);
    EXPECT_EQ(ps->particleCount(), 4);
    Time::SetTimeScale(1.0f);
    Frames(40);
    EXPECT_EQ(ps->particleCount(), 0);
}

TEST_F(RenderComponents, SubEmittersBurstWhereParticlesDieAndWhenTriggered) {
    ParticleSystem* sparks = MakeBurst(3, 0.25f, false);
    ParticleSystem* main = MakeBurst(2, 0.1f, false);
    // With no start speed the particles stay at their emitter, and so die at a known place.
    main->startSpeed = 0.0f;
    main->transform().SetPosition({4, 0, 0});
    sparks->startSpeed = 0.0f;
    main->subEmitters.push_back({sparks, SubEmitterTrigger::Death});
    main->Play();
    // The two waits lie on either side of the 0.1 s lifetime: after three frames both particles
    // live, after eight both are dead and the 0.25 s sparks have not yet expired. A different
    // frame step would need different counts.
    Frames(3);
    EXPECT_EQ(sparks->particleCount(), 0);
    Frames(5);
    ASSERT_EQ(sparks->particleCount(), 6) << "three sparks at each of the two dead particles";
    EXPECT_NEAR(Vector3::Distance(main->transform().position(), {4, 0, 0}), 0.0f, 1e-5f);

    ParticleSystem* trail = MakeBurst(2, 1.0f, false);
    main->subEmitters.push_back({trail, SubEmitterTrigger::Manual});
    // The number is an index into subEmitters: 0 is the sparks and 1 the trail added just above.
    // An index past the end, such as 7 below, does nothing.
    main->TriggerSubEmitter(1);
    EXPECT_EQ(trail->particleCount(), 2) << "no live particles: once at the system";
    main->TriggerSubEmitter(7);
    EXPECT_EQ(trail->particleCount(), 2);
}

TEST_F(RenderComponents, ScreenshotsNeedAWindow) {
    EXPECT_FALSE(ScreenCapture::CaptureScreenshot("/tmp/never.png"));
    EXPECT_TRUE(
        log.Contains(LogLevel::Warning, "No window to take a screenshot from: '/tmp/never.png' not saved"));
    // This holds only if nothing else has put a file at that path, since the test does not clear
    // it first.
    EXPECT_FALSE(std::filesystem::exists("/tmp/never.png"));
}

// Gives each test an asset folder with one material in it. Options() creates the folder before
// passing it on as assetDir, so the files are there when assets are looked up.
class RenderSceneFiles : public EngineTest {
protected:
    ApplicationOptions Options() override {
        // The process id keeps test processes that run at the same time out of each other's
        // folder.
        dir = std::filesystem::temp_directory_path() / ("lanesiege-render-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir / "materials");
        std::ofstream(dir / "materials/red.json")
            << R"({"type": "Material", "color": "#E63833", "emissionColor": [0.2, 0, 0], "renderMode": "Opaque"})";
        ApplicationOptions o;
        o.assetDir = dir.string();
        return o;
    }
    void TearDown() override {
        // The engine is shut down first, while its asset folder still exists; only then is the
        // folder removed.
        EngineTest::TearDown();
        std::filesystem::remove_all(dir);
    }
    bool Load(const std::string& text) {
        // Each call replaces the previous scene. The stream is a temporary, so the text is written
        // out and the file closed before the loader opens it.
        std::ofstream(dir / "scene.json") << text;
        return SceneManager::LoadSceneFileNow("scene.json");
    }
    std::filesystem::path dir;
};

TEST_F(RenderSceneFiles, SceneFilesSetTheRenderComponentsFields) {
    // The text streamed after the assertion is evaluated only on failure, so back() is not called
    // on an empty error list when the load succeeds.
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
    // The last two hex digits are blue: 0x30 / 255, about 0.188.
    EXPECT_NEAR(cam->backgroundColor.b, 0x30 / 255.0f, 1e-6f);
    auto* tower = FindGameObject("Tower")->GetComponent<MeshRenderer>();
    EXPECT_EQ(tower->mesh, MeshKind::Cylinder);
    EXPECT_FALSE(tower->castShadows);
    ASSERT_NE(tower->sharedMaterial.get(), nullptr);
    EXPECT_NEAR(tower->sharedMaterial->color.r, 0xE6 / 255.0f, 1e-6f);
    EXPECT_EQ(tower->sharedMaterial->emissionColor, Color(0.2f, 0, 0));
    EXPECT_FALSE(FindGameObject("Sun")->GetComponent<Light>()->shadows);
    auto* boom = FindGameObject("Boom")->GetComponent<ParticleSystem>();
    EXPECT_EQ(boom->shape, ParticleShape::Cone);
    EXPECT_EQ(boom->blendMode, ParticleBlend::Alpha);
    ASSERT_EQ(boom->subEmitters.size(), 1u);
    // The scene names "Boom/Sparks" before that child is declared, so the reference can be
    // resolved only once the children exist.
    EXPECT_EQ(boom->subEmitters[0].system.get(), FindGameObject("Sparks")->GetComponent<ParticleSystem>());
}

TEST_F(RenderSceneFiles, AnUnknownMeshIsALoadErrorNamingThePlace) {
    EXPECT_FALSE(
        Load(R"({"objects": [{"name": "X", "components": [{"type": "MeshRenderer", "mesh": "Teapot"}]}]})"));
    auto errors = log.Texts(LogLevel::Error);
    // Must be fatal, because back() on an empty list is undefined.
    ASSERT_FALSE(errors.empty());
    EXPECT_NE(errors.back().find("scene.json"), std::string::npos) << errors.back();
    EXPECT_NE(errors.back().find("mesh"), std::string::npos) << errors.back();
    EXPECT_NE(errors.back().find("Teapot"), std::string::npos) << errors.back();
}

}  // namespace
