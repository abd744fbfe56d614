/*
 * Checks how a `BuildSpecManager` settles its build type from the scene's setting and the screen
 * size, and which flags the static getters then report. Tests restart the engine at a chosen size,
 * place a manager, and read the getters, which answer for the one registered manager or fall back
 * to defaults when there is none. The rest covers that manager's lifetime: it outlives scene
 * loads, leaves its parent to do so, and makes later copies remove themselves.
 */
#include <gmock/gmock.h>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "support/EngineTest.h"
#include "zelk/game_type_management/BuildSpecManager.h"

using namespace engine;
using ZELK::BuildSpecManager;
using BuildType = ZELK::BuildSpecManager::BuildType;

namespace {
class BuildSpec : public EngineTest {
protected:
    // Starts the engine anew at the given screen size. The log is cleared last, so that lines from
    // the start-up don't count in the checks on what a manager logs.
    void Restart(int w, int h) {
        ApplicationOptions o;
        o.screenWidth = w;
        o.screenHeight = h;
        EngineTest::Restart(o);
        log.Clear();
    }
    // The object is inactive while the component is added, which holds back its waking until
    // `buildType` is set. Added to an active object, the manager would wake with its default type
    // and decide from that.
    BuildSpecManager* Place(BuildType type, const char* name = "Build Spec") {
        GameObject* go = GameObject::Create(name);
        go->SetActive(false);
        auto* m = go->AddComponent<BuildSpecManager>();
        m->buildType = type;
        go->SetActive(true);
        return m;
    }
};

// The flags that differ between the cases, in the order in which the braced rows below fill them.
// A new field must go into `ReadFlags`, `ExpectRow` and each row, at the same position.
struct FlagRow {
    bool isGameplay, isCreative;
    int initialCoinBonus;
    bool disableCoinReduction, allLevelUnlocked, enableABTestUI, enableUIToggle;
};

// Checks on the way the three flags that have the same value in every case of these tests, and
// returns the others for comparison with a row.
FlagRow ReadFlags() {
    EXPECT_TRUE(BuildSpecManager::enableFPSReporter());
    EXPECT_FALSE(BuildSpecManager::enablePlayerMovementInertia());
    EXPECT_FALSE(BuildSpecManager::enableVariableProgress());
    return {BuildSpecManager::isGameplay(),       BuildSpecManager::isCreative(),
            BuildSpecManager::initialCoinBonus(), BuildSpecManager::disableCoinReduction(),
            BuildSpecManager::allLevelUnlocked(), BuildSpecManager::enableABTestUI(),
            BuildSpecManager::enableUIToggle()};
}

// Compares field by field, so that a failure names the flag, with `what` telling which case it
// came from.
void ExpectRow(const FlagRow& got, const FlagRow& want, const std::string& what) {
    EXPECT_EQ(got.isGameplay, want.isGameplay) << what;
    EXPECT_EQ(got.isCreative, want.isCreative) << what;
    EXPECT_EQ(got.initialCoinBonus, want.initialCoinBonus) << what;
    EXPECT_EQ(got.disableCoinReduction, want.disableCoinReduction) << what;
    EXPECT_EQ(got.allLevelUnlocked, want.allLevelUnlocked) << what;
    EXPECT_EQ(got.enableABTestUI, want.enableABTestUI) << what;
    EXPECT_EQ(got.enableUIToggle, want.enableUIToggle) << what;
}
}  // namespace

TEST_F(BuildSpec, BuildTypeAndScreenDecideTheFlags) {
    // Production gives a bonus of 0, unlike the 500 that is read when there is no manager at all.
    const FlagRow production{true, false, 0, false, false, false, false};
    const FlagRow qa{true, false, 5000, true, true, true, false};
    const FlagRow creative0{false, true, 5000, true, true, false, true};
    // Differs from `creative0` only in the last field, `enableUIToggle`.
    const FlagRow creative1{false, true, 5000, true, true, false, false};
    struct Case {
        BuildType scene;
        int w, h;
        BuildType result;
        const char* logged;  // nullptr: no switch line
        FlagRow flags;
    };
    // Width over height decides: 1080x1350 is 0.8 and turns PRODUCTION into CREATIVE_0, while
    // 1080x1920 and 540x960 are both 0.5625 and turn the creative types into PRODUCTION. 1350x1080
    // is 1.25 and leaves PRODUCTION as it is, and QA keeps its type at both sizes tried. The last
    // two rows use values without a name here: 5 is kept but reads as production, 30 is switched
    // to PRODUCTION.
    const Case cases[] = {
        {BuildType::PRODUCTION, 1080, 1920, BuildType::PRODUCTION, nullptr, production},
        {BuildType::PRODUCTION, 1080, 1350, BuildType::CREATIVE_0,
         "<color=#FFFF00>Build type switched to CREATIVE_0, due to resolution</color>", creative0},
        {BuildType::PRODUCTION, 1350, 1080, BuildType::PRODUCTION, nullptr, production},
        {BuildType::QA, 1080, 1920, BuildType::QA, nullptr, qa},
        {BuildType::QA, 1080, 1350, BuildType::QA, nullptr, qa},
        {BuildType::CREATIVE_0, 1080, 1350, BuildType::CREATIVE_0, nullptr, creative0},
        {BuildType::CREATIVE_0, 540, 960, BuildType::PRODUCTION,
         "<color=#FFFF00>Build type switched to PRODUCTION, due to resolution</color>", production},
        {BuildType::CREATIVE_1, 1080, 1350, BuildType::CREATIVE_1, nullptr, creative1},
        {BuildType::CREATIVE_1, 1080, 1920, BuildType::PRODUCTION,
         "<color=#FFFF00>Build type switched to PRODUCTION, due to resolution</color>", production},
        {static_cast<BuildType>(5), 1080, 1920, static_cast<BuildType>(5), nullptr, production},
        {static_cast<BuildType>(30), 1080, 1920, BuildType::PRODUCTION,
         "<color=#FFFF00>Build type switched to PRODUCTION, due to resolution</color>", production},
    };
    for (const Case& c : cases) {
        // Each case needs a fresh engine, since a manager left from the case before would survive
        // and make the new one remove itself.
        Restart(c.w, c.h);
        std::string what = EnumName(c.scene) + " on " + std::to_string(c.w) + "x" + std::to_string(c.h);
        BuildSpecManager* m = Place(c.scene);
        EXPECT_EQ(m->buildType, c.result) << what;
        if (c.logged) {
            // ElementsAre asks for exactly one info line; a second switch message would fail the
            // case too.
            EXPECT_THAT(log.Texts(LogLevel::Info), ::testing::ElementsAre(c.logged)) << what;
        } else {
            EXPECT_TRUE(log.Lines().empty()) << what;
        }
        ExpectRow(ReadFlags(), c.flags, what);
    }
}

TEST_F(BuildSpec, WithoutAManagerTheFlagsReadThePlainDefaults) {
    ExpectRow(ReadFlags(), {true, false, 500, false, false, false, false}, "no manager");
    EXPECT_EQ(BuildSpecManager::instance(), nullptr);
    BuildSpecManager* m = Place(BuildType::QA);
    EXPECT_EQ(BuildSpecManager::initialCoinBonus(), 5000);
    // After this `m` is dangling. The getters must notice that the manager is gone and return to
    // the default of 500.
    DestroyImmediate(&m->gameObject());
    EXPECT_EQ(BuildSpecManager::initialCoinBonus(), 500) << "a destroyed manager is no manager";
}

TEST_F(BuildSpec, TheFirstManagerSurvivesSceneLoadsAndALaterCopyRemovesItself) {
    // A `Ref` tests false once its object is destroyed, so it can be asked safely after the load,
    // where a raw pointer could not.
    Ref<BuildSpecManager> kept(Place(BuildType::QA));
    ASSERT_TRUE(SceneManager::LoadSceneFileNow("scenes/main_1.json"));
    EXPECT_TRUE(kept);
    Ref<GameObject> second(&Place(BuildType::CREATIVE_1, "Second")->gameObject());
    EXPECT_FALSE(second->activeSelf()) << "out of play at once";
    // The copy is switched off as soon as it wakes, but is destroyed only by the time a frame has
    // run.
    Frames(1);
    EXPECT_FALSE(second);
    EXPECT_EQ(BuildSpecManager::instance(), kept.get());
    EXPECT_EQ(BuildSpecManager::initialCoinBonus(), 5000);
}

TEST_F(BuildSpec, ManagerDetachesFromItsParentToSurvive) {
    GameObject* parent = GameObject::Create("Managers");
    GameObject* go = GameObject::Create("Build Spec", &parent->transform());
    go->SetActive(false);
    go->AddComponent<BuildSpecManager>();
    go->SetActive(true);
    // Only a root object can be kept across loads, so the manager has left "Managers" by the time
    // it is awake.
    EXPECT_EQ(go->transform().parent(), nullptr);
    Ref<GameObject> ref(go);
    ASSERT_TRUE(SceneManager::LoadSceneFileNow("scenes/main_1.json"));
    EXPECT_TRUE(ref);
}

TEST_F(BuildSpec, UIToggleButtonFlipsTheSwitch) {
    BuildSpecManager* m = Place(BuildType::CREATIVE_0);
    EXPECT_FALSE(BuildSpecManager::uiDisabled());
    m->OnUIToggleButton();
    EXPECT_TRUE(BuildSpecManager::uiDisabled());
    m->OnUIToggleButton();
    EXPECT_FALSE(BuildSpecManager::uiDisabled());
}
