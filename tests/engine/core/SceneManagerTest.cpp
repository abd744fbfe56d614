/*
 * Loads scenes from JSON and checks the resulting objects, the copies made by Instantiate, the
 * timing of scene changes and the wording of load errors. SceneFiles works on the fixture assets,
 * whose scenes are loaded by build index. BadSceneFiles instead writes small scenes into a scratch
 * folder and compares the logged error with the expected text. Linker carries the fields and
 * references under test, while Recorder writes its callbacks to the shared Journal.
 */
#include <gmock/gmock.h>

#include <filesystem>

#include "engine/core/Fields.h"
#include "engine/core/Scene.h"
#include "engine/fixtures/Linker.h"
#include "support/AssetFolder.h"
#include "support/EngineTest.h"

using namespace engine;

// Ties the texts used in scene files to the enum values. A text outside this list, such as
// "GREEN", is a load error.
ENGINE_ENUM(Side, {"BLUE", Side::BLUE}, {"RED", Side::RED});
ENGINE_COMPONENT(Linker);

namespace {
std::string FixtureAssets() { return std::string(LANESIEGE_TESTS_DIR) + "/engine/fixtures/assets"; }

class SceneFiles : public EngineTest {
protected:
    ApplicationOptions Options() override {
        ApplicationOptions o;
        o.assetDir = FixtureAssets();
        return o;
    }
    // Searches the top level of the active scene and returns the first match, or null. Children
    // aren't found this way, so the tests reach them through the transform. Most callers use the
    // result unchecked, which makes the fixture's object names part of the contract.
    GameObject* Root(const std::string& name) {
        for (GameObject* g : SceneManager::GetActiveScene().rootObjects())
            if (g->name == name) return g;
        return nullptr;
    }
};

// Writes a scene into a scratch asset folder and loads it, returning the error line (empty on success).
class BadSceneFiles : public EngineTest {
protected:
    ApplicationOptions Options() override {
        // The case with an override for "Ghost" instantiates this template, so it has to be in the
        // scratch folder before a scene is loaded.
        assets.Copy(FixtureAssets() + "/templates/unit.json", "templates/unit.json");
        return assets.Options();
    }
    // The log keeps growing over the calls of one test, so the last error belongs to the load just
    // made. A load that fails silently gives "(no error line)", which keeps it apart from the
    // empty string of a success.
    std::string LoadError(const std::string& text) {
        if (assets.LoadScene(text, "bad.json")) return "";
        auto errors = log.Texts(LogLevel::Error);
        return errors.empty() ? "(no error line)" : errors.back();
    }
    AssetFolder assets{"lanesiege-scenes"};
};
}  // namespace

TEST_F(SceneFiles, LoadsObjectsFieldsReferencesAndTemplateInstances) {
    ASSERT_TRUE(SceneManager::LoadSceneNow(0));
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex, 0);
    auto* links = Root("Links")->GetComponent<Linker>();
    EXPECT_EQ(links->count, 3);
    EXPECT_EQ(links->team, Side::RED);
    ASSERT_EQ(links->waves.size(), 1u);
    EXPECT_EQ(links->waves[0].melee, 3);
    // Compares addresses, so the reference must lead to the very object in the scene and not to an
    // equal one.
    EXPECT_EQ(links->target.get(), &Root("Local")->transform().GetChild(0)->gameObject());
    EXPECT_EQ(links->recorder.get(), Root("Local")->GetComponent<Recorder>());
    EXPECT_FALSE(links->target->activeSelf());
    EXPECT_EQ(Root("Local")->transform().position(), Vector3(1, 2, 3));

    GameObject* unit = Root("Unit");
    auto* unitLinks = unit->GetComponent<Linker>();
    EXPECT_EQ(unitLinks->count, 7) << "override applied";
    GameObject* body = &unit->transform().Find("Body")->gameObject();
    EXPECT_EQ(unitLinks->target.get(), body) << "template-internal reference points into the instance";
    EXPECT_EQ(body->GetComponent<Recorder>()->label, "overridden");
}

TEST_F(SceneFiles, InstantiateCopiesFieldsAndRemapsInternalReferences) {
    ASSERT_TRUE(SceneManager::LoadSceneNow(0));
    GameObject* unit = Root("Unit");
    // Drops the lines written while the scene loaded, leaving those caused by the copy.
    Journal::lines().clear();
    GameObject* copy = Instantiate(*unit, Vector3(0, 0, 9), Quaternion::identity());
    auto* links = copy->GetComponent<Linker>();
    EXPECT_EQ(links->count, 7);
    // The copy's target must be the copy's own Body. Pointing at the original's Body would tie the
    // two units together.
    EXPECT_EQ(links->target.get(), &copy->transform().Find("Body")->gameObject());
    EXPECT_NE(links->recorder.get(), unit->transform().Find("Body")->gameObject().GetComponent<Recorder>());
    EXPECT_EQ(copy->transform().position().z, 9);
    // The label "overridden" in these lines shows that fields are copied before Awake runs.
    EXPECT_THAT(Journal::lines(), ::testing::ElementsAre("overridden.Awake", "overridden.OnEnable"))
        << "an active copy wakes before Instantiate returns";
    // Outside references stay as they were.
    auto* links2 = Instantiate(*Root("Links")->GetComponent<Linker>());
    // Links refers to objects outside itself, so there is no copied counterpart to switch to.
    EXPECT_EQ(links2->target.get(), &Root("Local")->transform().GetChild(0)->gameObject());
    EXPECT_EQ(links2->recorder.get(), Root("Local")->GetComponent<Recorder>());
}

TEST_F(SceneFiles, LoadSceneTakesEffectAtTheEndOfTheFrameAndKeepsSurvivors) {
    ASSERT_TRUE(SceneManager::LoadSceneNow(0));
    // A Ref tests false once its object is destroyed, so it can be checked after the scene change,
    // where a raw pointer would dangle.
    Ref<GameObject> keeper(Root("Keeper"));
    Ref<GameObject> local(Root("Local"));
    DontDestroyOnLoad(keeper.get());
    SceneManager::LoadScene(1);
    EXPECT_TRUE(local) << "nothing changes before the frame ends";
    // The requested change is carried out by the end of this frame: Local goes with its scene,
    // while Keeper was exempted beforehand.
    Frames(1);
    EXPECT_FALSE(local);
    EXPECT_TRUE(keeper);
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex, 1);
    EXPECT_NE(Root("Fresh"), nullptr);
}

TEST_F(BadSceneFiles, ErrorsNameTheFileAndTheJsonPath) {
    struct Case {
        const char* text;
        const char* error;
    };
    // The path leads to the faulty key or value itself, down to list entries: waves[0].tanks is an
    // unknown field in the first wave. The "recorder":"A" case differs from the "Nowhere/Else" one
    // in that the object exists but lacks the component the field needs.
    const Case cases[] = {
        {R"({"objects":[{"name":"A","components":[{"type":"Linker","cuont":2}]}]})",
         "bad.json: objects[0].components[0].cuont: unknown field \"cuont\""},
        {R"({"objects":[{"name":"A","components":[{"type":"Linkr"}]}]})",
         "bad.json: objects[0].components[0].type: unknown component type \"Linkr\""},
        {R"({"objects":[{"name":"A","components":[{"type":"Linker","count":"three"}]}]})",
         "bad.json: objects[0].components[0].count: expected a number, found text"},
        {R"({"objects":[{"name":"A","components":[{"type":"Linker","team":"GREEN"}]}]})",
         "bad.json: objects[0].components[0].team: unknown value \"GREEN\""},
        {R"({"objects":[{"name":"A","components":[{"type":"Linker","target":"Nowhere/Else"}]}]})",
         "bad.json: objects[0].components[0].target: no object at \"Nowhere/Else\""},
        {R"({"objects":[{"name":"A","components":[{"type":"Linker","recorder":"A"}]}]})",
         "bad.json: objects[0].components[0].recorder: object \"A\" has no Recorder"},
        {R"({"objects":[{"name":"U","template":"templates/unit.json","overrides":{"Ghost":{}}}]})",
         "bad.json: objects[0].overrides.Ghost: \"U\" has no component Ghost"},
        {R"({"objects":[{"name":"A","components":[{"type":"Linker","waves":[{"melee":1,"ranged":2,"tanks":1}]}]}]})",
         "bad.json: objects[0].components[0].waves[0].tanks: unknown field \"tanks\""},
        {R"({"objects":[{"name":"A","colour":"red"}]})",
         "bad.json: objects[0].colour: unknown key \"colour\""},
        {R"({"objects":[{"name":"A","template":"../../etc/passwd"}]})",
         "bad.json: objects[0].template: asset path \"../../etc/passwd\" must stay inside assets/"},
    };
    // The whole line is compared here, so a change to a message's wording has to be made in this
    // table too.
    for (const Case& c : cases) EXPECT_EQ(LoadError(c.text), c.error) << c.text;
    // Just the start is compared, because the rest of the line is the parser's own detail.
    EXPECT_THAT(LoadError("{\"objects\": [}"), ::testing::StartsWith("bad.json: $: not valid JSON"));
    EXPECT_TRUE(SceneManager::GetActiveScene().rootObjects().empty())
        << "a failed load leaves nothing behind";
}
