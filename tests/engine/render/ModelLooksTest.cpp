/*
 * Loads the shipped model, effect, projectile and material files and checks the conventions they
 * must share, then draws a whole scene and judges its pixels. The asset tests list a folder, spawn
 * or load each JSON file in it, and name the file in a trace so that one bad asset does not hide
 * the next. Part names tie the checks together, because a name's prefix decides which team
 * material the part has to wear. The scene test needs an offscreen window, goes through a
 * screenshot on disk and is skipped where no GL context can be had.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/LoadError.h"
#include "engine/core/Scene.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderService.h"
#include "engine/render/Texture2D.h"
#include "support/EngineTest.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

const char* const kGroups[] = {"base", "dark", "light", "wall"};

// The colour group a part's name puts it in, or empty for a part that keeps its own material.
std::string GroupOf(const std::string& name) {
    // Searching backwards from position 0 can match only at the start, so this is a prefix test:
    // "base_arm" gives "base", while "left_base" falls through to the empty string.
    for (const char* g : kGroups)
        if (name.rfind(g, 0) == 0) return g;
    return "";
}

std::vector<std::string> JsonFilesUnder(const std::string& folder) {
    std::vector<std::string> out;
    fs::path dir = fs::path(LANESIEGE_ASSET_DIR) / folder;
    // A missing folder gives an empty list instead of the exception that directory_iterator would
    // throw, so callers have to check for the files they expect.
    if (!fs::is_directory(dir)) return out;
    for (const auto& e : fs::directory_iterator(dir))
        if (e.path().extension() == ".json") out.push_back(folder + "/" + e.path().filename().string());
    // The order of a directory walk is unspecified, so sorting keeps runs and their failure
    // messages repeatable.
    std::sort(out.begin(), out.end());
    return out;
}

// Builds the slash-separated path from below top down to t, in the form that Find takes. The name
// of top is left out: for top/Model/base_arm the result is "Model/base_arm". If top is not an
// ancestor, the walk goes on to the tree's root.
std::string PathBelow(const Transform& t, const Transform& top) {
    std::string path = t.gameObject().name;
    for (const Transform* p = t.parent(); p && p != &top; p = p->parent())
        path = p->gameObject().name + "/" + path;
    return path;
}

// Highest world y of the mesh's bounding box, so a mistyped scale shows as a model of the wrong size.
float TopOf(const MeshRenderer& r) {
    // Half extents in the mesh's own space. They repeat the sizes of the built-in shapes, so a
    // change to those shapes has to be made here too: capsule and cylinder are 2 high, the plane
    // is 10 by 10 and flat, and the rest fit a unit cube.
    float hx = 0.5f, hy = 0.5f, hz = 0.5f;
    if (r.mesh == MeshKind::Capsule || r.mesh == MeshKind::Cylinder) hy = 1.0f;
    if (r.mesh == MeshKind::Plane) hx = hz = 5.0f, hy = 0.0f;
    float top = -1e9f;
    // A rotated part can have any corner on top, so all eight are taken to world space. An
    // unrotated box at y = 1 with a scale of 2 gives 1 + 0.5 * 2 = 2.
    for (float x : {-hx, hx})
        for (float y : {-hy, hy})
            for (float z : {-hz, hz}) top = std::max(top, r.transform().TransformPoint({x, y, z}).y);
    return top;
}

class ModelLooks : public EngineTest {
protected:
    // Turns a load failure into a test failure and a null result, so a loop over files can go on
    // to the next one. Callers must check for null before using the object.
    GameObject* Spawn(const std::string& path) {
        try {
            PrefabRef prefab = PrefabRef::Load(path);
            return Instantiate(*prefab.get());
        } catch (const LoadError& e) {
            ADD_FAILURE() << e.what();
            return nullptr;
        }
    }
};

TEST_F(ModelLooks, EveryModelIsAPosableTreeWithItsTeamPartsInBlue) {
    struct Size {
        float minTop, maxTop;
    };
    // Allowed world height of the highest point, in units. A model file that is not listed here
    // still has its structure checked, but not its size.
    const std::map<std::string, Size> sizes = {
        {"melee_minion", {0.9f, 1.4f}}, {"ranged_minion", {0.9f, 1.4f}}, {"tower", {4.0f, 5.6f}},
        {"castle", {6.0f, 10.5f}},      {"robin", {1.3f, 2.4f}},         {"merlin", {1.3f, 2.4f}},
        {"arthur", {1.3f, 2.4f}},
    };
    std::vector<std::string> files = JsonFilesUnder("templates/models");
    std::set<std::string> seen;
    for (const std::string& file : files) {
        SCOPED_TRACE(file);
        std::string stem = fs::path(file).stem().string();
        // Recorded before spawning, so a file that exists but fails to load is reported once and
        // not also as a missing model.
        seen.insert(stem);
        GameObject* root = Spawn(file);
        if (!root) continue;
        Transform* model = root->transform().Find("Model");
        ASSERT_NE(model, nullptr) << "everything visible lives under \"Model\"";
        EXPECT_NE(model->Find("ProjectileRelease"), nullptr);
        EXPECT_NE(root->transform().Find("ProjectileTarget"), nullptr);

        std::map<std::string, int> perGroup;
        // Starting at zero means that a model lying wholly below the ground reads as height 0 and
        // fails its minimum.
        float top = 0.0f;
        for (MeshRenderer* r : root->GetComponentsInChildren<MeshRenderer>(true)) {
            const Transform& t = r->transform();
            std::string path = PathBelow(t, root->transform());
            EXPECT_TRUE(t.IsChildOf(*model)) << path << " would not follow the animator";
            EXPECT_EQ(root->transform().Find(path), &t)
                << path << " is not the first of its name, so overrides miss it";
            // An assertion is needed here because the material is dereferenced below; when it
            // fails, the remaining files are not checked either.
            ASSERT_NE(r->sharedMaterial.get(), nullptr) << path;
            top = std::max(top, TopOf(*r));
            std::string group = GroupOf(t.gameObject().name);
            if (group.empty()) {
                // A part outside the colour groups keeps its material when teams are recoloured,
                // so a blue one would stay blue on the other side.
                EXPECT_EQ(r->sharedMaterial->path.rfind("materials/blue_", 0), std::string::npos)
                    << path << " wears a team colour but is in no colour group";
                continue;
            }
            ++perGroup[group];
            EXPECT_EQ(r->sharedMaterial->path, "materials/blue_" + group + ".json") << path;
        }
        // Indexing the map adds a zero for an absent group, so a model without base parts fails
        // here as 0 > 0.
        EXPECT_GT(perGroup["base"], 0) << "no part takes the team's main colour";
        auto size = sizes.find(stem);
        if (size != sizes.end()) {
            EXPECT_GE(top, size->second.minTop);
            EXPECT_LE(top, size->second.maxTop);
        }
    }
    // The loop above sees only files that exist, so a listed model whose file is gone can be
    // noticed only here.
    for (const auto& [name, size] : sizes) EXPECT_TRUE(seen.count(name)) << "missing model " << name;
    EXPECT_TRUE(log.Texts(LogLevel::Error).empty());
}

TEST_F(ModelLooks, EffectsBurstFromTheirRootAndProjectilesHaveABody) {
    std::vector<std::string> effects = JsonFilesUnder("templates/effects");
    std::vector<std::string> projectiles = JsonFilesUnder("templates/projectiles");
    // These minimum counts also catch an empty or missing folder, for which the loops below would
    // pass without checking anything.
    EXPECT_GE(effects.size(), 3u);
    EXPECT_GE(projectiles.size(), 3u);
    for (const std::string& file : effects) {
        SCOPED_TRACE(file);
        GameObject* root = Spawn(file);
        if (!root) continue;
        // Pools replay an effect by switching its root off and on, so the root must hold a system.
        auto* ps = root->GetComponent<ParticleSystem>();
        ASSERT_NE(ps, nullptr);
        EXPECT_TRUE(ps->playOnAwake);
        EXPECT_FALSE(ps->loop) << "a burst that loops never returns to its pool";
        EXPECT_GT(ps->burstCount, 0);
    }
    for (const std::string& file : projectiles) {
        SCOPED_TRACE(file);
        if (GameObject* root = Spawn(file)) {
            EXPECT_FALSE(root->GetComponentsInChildren<MeshRenderer>().empty());
        }
    }
    // Runs the spawned effects and projectiles for two frames, so errors logged while they update
    // are caught as well as those from loading.
    Frames(2);
    EXPECT_TRUE(log.Texts(LogLevel::Error).empty());
}

TEST_F(ModelLooks, EveryMaterialFileLoadsAndTheTeamSetsAreComplete) {
    std::vector<std::string> files = JsonFilesUnder("materials");
    std::set<std::string> names;
    for (const std::string& file : files) {
        SCOPED_TRACE(file);
        try {
            EXPECT_NE(LoadAsset<Material>(file), nullptr);
        } catch (const LoadError& e) {
            ADD_FAILURE() << e.what();
        }
        // The name is added even after a failed load, so a broken file is not reported a second
        // time as missing from its set.
        names.insert(fs::path(file).stem().string());
    }
    // Four teams times four groups makes sixteen required files, such as "colorblind_orange_wall".
    for (const char* team : {"blue", "red", "colorblind_blue", "colorblind_orange"})
        for (const char* g : kGroups)
            EXPECT_TRUE(names.count(std::string(team) + "_" + g)) << team << " " << g;
    for (const char* look : {"meadow", "desert", "snow", "dusk", "volcanic", "night"}) {
        EXPECT_TRUE(names.count(std::string("ground_") + look)) << look;
        EXPECT_TRUE(names.count(std::string("border_") + look)) << look;
    }
    EXPECT_TRUE(names.count("ally"));
    EXPECT_EQ(LoadAsset<Material>("materials/blue_base.json")->color, Color(0.20f, 0.45f, 0.95f));
    EXPECT_EQ(LoadAsset<Material>("materials/red_base.json")->color, Color(0.90f, 0.22f, 0.20f));
}

class Showcase : public EngineTest {
protected:
    ApplicationOptions Options() override {
        ApplicationOptions o;
        o.screenWidth = 540;
        o.screenHeight = 960;
        return o;
    }
};

TEST_F(Showcase, TheFrameShowsBothTeamsWithRedFurtherUpTheField) {
    WindowOptions w;
    w.offscreen = true;
    std::string error;
    if (!RenderService::Current().OpenWindow(w, &error)) GTEST_SKIP() << "no offscreen GL context: " << error;
    ASSERT_TRUE(SceneManager::LoadSceneFileNow("scenes/showcase.json")) << log.Texts(LogLevel::Error).back();
    // The process id keeps test processes running at the same time from overwriting each other's
    // picture.
    fs::path png = fs::temp_directory_path() / ("lanesiege-showcase-" + std::to_string(::getpid()) + ".png");
    Frames(20);
    ASSERT_TRUE(RenderService::Current().SaveScreenshot(png.string()));
    Frames(1);
    auto image = Texture2D::LoadFromFile(png.string(), &error);
    ASSERT_TRUE(image) << error;
    // Removed before the pixel checks, so a failure further down leaves no file behind. Set
    // KEEP_PNG in the environment to look at the picture.
    if (!std::getenv("KEEP_PNG")) fs::remove(png);
    EXPECT_TRUE(log.Texts(LogLevel::Error).empty());

    // Pictures read back bottom row first, as GL draws them.
    std::vector<int> blueRows, redRows;
    std::set<uint32_t> colours;
    for (int y = 0; y < image->height(); ++y)
        for (int x = 0; x < image->width(); ++x) {
            Texture2D::Pixel p = image->GetPixel(x, y);
            // Packs red, green and blue into one number so the set can count distinct colours;
            // alpha is left out.
            colours.insert(uint32_t(p.r) << 16 | uint32_t(p.g) << 8 | p.b);
            // A pixel counts for a team when its channel is bright and clearly leads the others.
            // The plain blue_base colour is about (51, 115, 242), which leads red by 191 and green
            // by 127, leaving room for shading. Blue needs a smaller lead over green because its
            // material holds a fair amount of green.
            if (p.b > 150 && p.b > p.r + 80 && p.b > p.g + 40) blueRows.push_back(y);
            if (p.r > 150 && p.r > p.g + 80 && p.r > p.b + 80) redRows.push_back(y);
        }
    EXPECT_GT(colours.size(), 500u) << "a blank or flat frame";
    // This is 1296 pixels, a quarter of a percent of the frame.
    const size_t some = 540 * 960 / 400;
    ASSERT_GT(blueRows.size(), some) << "blue team missing";
    ASSERT_GT(redRows.size(), some) << "red team missing";
    // Puts the median row in the middle without a full sort. The median is barely moved by stray
    // pixels of the same colour elsewhere, and the assertions above guarantee that neither list is
    // empty.
    std::nth_element(blueRows.begin(), blueRows.begin() + blueRows.size() / 2, blueRows.end());
    std::nth_element(redRows.begin(), redRows.begin() + redRows.size() / 2, redRows.end());
    EXPECT_GT(redRows[redRows.size() / 2], blueRows[blueRows.size() / 2])
        << "the red row stands further from the camera than the blue one";
}

}  // namespace
