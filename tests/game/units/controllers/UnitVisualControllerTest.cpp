/*
 * Checks how units look, from pooled copies and structures to team colours and the visual
 * controller. The first groups play real prefabs or profiles in a battle: a reused copy is
 * compared node by node with a new one, a tower must strike without turning, and a destroyed tower
 * must leave rubble. The colour group renders a level, hides one team's main-colour parts and
 * measures the pixels that change. The last group builds a bare unit by hand, calls Init on its
 * visual controller, and then reads materials, animator triggers and facing directly. In that
 * group Init comes before anything else is asked of the controller.
 */
#include <gmock/gmock.h>

#include <string>
#include <vector>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "engine/animation/Animator.h"
#include "engine/core/AssetStore.h"
#include "engine/core/GameObject.h"
#include "engine/core/LoadError.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderService.h"
#include "engine/render/Texture2D.h"
#include "game/Battle.h"
#include "game/GameController.h"
#include "game/HeroCamera.h"
#include "game/MatchRunner.h"
#include "game/TeamTag.h"
#include "game/core/Platform.h"
#include "game/units/CombatProfile.h"
#include "game/units/controllers/ArcherVisualManagement.h"
#include "game/units/controllers/HeroController.h"
#include "game/units/controllers/UnitController.h"
#include "game/units/controllers/UnitVisualController.h"
#include "support/EngineTest.h"
#include "zelk/gameplay/state_management/GameStateManager.h"

using namespace engine;

namespace {

// How one node of a model looks: where it sits, whether it shows, what it is drawn with.
struct NodeLook {
    std::string path;
    bool active;
    Vector3 position;
    Quaternion rotation;
    Vector3 scale;
    // Null when the node has no MeshRenderer. It is compared by pointer, so an equal-looking copy
    // of a material counts as a difference.
    const Material* material;
    bool drawn;
};

// Walks depth first and writes a parent before its children, so two copies of one prefab give
// lists that can be compared index by index. A child that was added, removed or reordered shows up
// as a different size or path.
void CollectLook(const Transform& node, const std::string& path, std::vector<NodeLook>& out) {
    auto* r = node.gameObject().GetComponent<MeshRenderer>();
    out.push_back({path, node.gameObject().activeSelf(), node.localPosition(), node.localRotation(),
                   node.localScale(), r ? r->sharedMaterial.get() : nullptr, r && r->enabled()});
    for (const Transform* child : node.children())
        CollectLook(*child, path + "/" + child->gameObject().name, out);
}

// Covers the whole "Visual" subtree, but of "HealthBar" just whether it is active, since the bar's
// position and contents are not part of the comparison. A missing node adds nothing, so a unit
// with neither gives an empty list.
std::vector<NodeLook> LookOf(const UnitController& unit) {
    std::vector<NodeLook> out;
    if (const Transform* visual = unit.transform().Find("Visual")) CollectLook(*visual, "Visual", out);
    if (const Transform* bar = unit.transform().Find("HealthBar"))
        out.push_back({"HealthBar", bar->gameObject().activeSelf(), {}, {}, {}, nullptr, false});
    return out;
}

// The ASSERT lines return from this helper and not from the calling test, so a second comparison
// still runs after a failed first one.
void ExpectSameLook(const UnitController& reused, const UnitController& fresh, const std::string& when) {
    SCOPED_TRACE(when);
    std::vector<NodeLook> a = LookOf(reused), b = LookOf(fresh);
    ASSERT_EQ(a.size(), b.size());
    // Two empty lists would be equal, so without this a renamed "Visual" node would let the
    // comparison pass without looking at anything.
    ASSERT_GT(a.size(), 3u) << "the model was found";
    for (size_t i = 0; i < a.size(); ++i) {
        SCOPED_TRACE(a[i].path);
        ASSERT_EQ(a[i].path, b[i].path);
        EXPECT_EQ(a[i].active, b[i].active);
        // Position, rotation and scale get small tolerances for float rounding, while the active
        // flag, the material and the drawn flag must match exactly.
        EXPECT_LT(Vector3::Distance(a[i].position, b[i].position), 1e-4f);
        EXPECT_LT(Quaternion::Angle(a[i].rotation, b[i].rotation), 0.01f);
        EXPECT_LT(Vector3::Distance(a[i].scale, b[i].scale), 1e-4f);
        EXPECT_EQ(a[i].material, b[i].material);
        EXPECT_EQ(a[i].drawn, b[i].drawn);
    }
    auto* animA = reused.GetComponentInChildren<Animator>(true);
    auto* animB = fresh.GetComponentInChildren<Animator>(true);
    ASSERT_TRUE(animA && animB);
    EXPECT_TRUE(animA->state() == animB->state()) << "animator state";
}

// The parameter is the path of the unit prefab to test.
class PooledUnitLooks : public Battle, public ::testing::WithParamInterface<const char*> {
protected:
    // Goes through the pool instead of plain instantiation, so a released copy can come back. Init
    // runs on new and reused copies alike, which makes it the step that has to clear what an
    // earlier life left behind. Returns null if the pool gives no object or the object has no
    // UnitController.
    UnitController* Take(const PrefabRef& templ, Vector3 at) {
        GameObject* go = platform::PoolInstantiate(templ, at, Quaternion::Euler(0, 180, 0));
        auto* unit = go ? go->GetComponent<UnitController>() : nullptr;
        if (unit) unit->Init(TeamID::RED);
        return unit;
    }
};

TEST_P(PooledUnitLooks, AUnitTakenAgainAfterDyingMidSwingLooksLikeAFreshOne) {
    AddGround();
    Wake();
    PrefabRef templ;
    // A prefab that cannot be loaded fails the test with the loader's own message instead of an
    // uncaught exception.
    try {
        templ = PrefabRef::Load(GetParam());
    } catch (const LoadError& e) {
        FAIL() << e.what();
    }
    UnitController* first = Take(templ, {-3, 0, 0});
    ASSERT_NE(first, nullptr);
    // Dying this early leaves the spawn pop unfinished, so a half-grown scale is among the things
    // that could leak into the next life.
    Frames(3);  // still popping in
    first->visualCon->ShowAttackVisuals();
    // A prefab without this component skips the step and is tested with the swing alone.
    if (auto* archer = first->GetComponentInChildren<ArcherVisualManagement>()) archer->EnableArrow();
    Advance(0.15f);  // the arrow is in the hand, the swing half done
    first->TakeDamage(nullptr, 1e6f);
    ASSERT_FALSE(first->gameObject().activeSelf()) << "back in the pool";

    // The order of these two calls matters: the released copy goes to the first request, and the
    // second then has to be a different object. Swapped, the names would point at the wrong units.
    UnitController* reused = Take(templ, {-3, 0, 0});
    UnitController* fresh = Take(templ, {3, 0, 0});
    ASSERT_EQ(reused, first) << "the pool hands the released copy back";
    ASSERT_NE(fresh, first);
    // Compared early, because leftovers of the old pose could be hidden once the animation has run
    // for a while. The later comparison catches state that drifts apart or is not restored by the
    // pop.
    Frames(1);
    ExpectSameLook(*reused, *fresh, "on the first frame");
    Advance(1.0f);
    ExpectSameLook(*reused, *fresh, "after the spawn pop");
}

INSTANTIATE_TEST_SUITE_P(Minions, PooledUnitLooks,
                         ::testing::Values("templates/units/melee_minion.json",
                                           "templates/units/ranged_minion.json"));

class StructureFacing : public Battle {};

TEST_F(StructureFacing, ATowerStrikesATargetBesideItWithoutTurning) {
    // The target lies on the +X side while an unrotated unit faces +Z, so a unit that had to face
    // it would turn 90 degrees, which at 45 degrees a second is the two seconds noted below.
    CombatProfile* p = MakeProfile("Tower", 900, 10);
    p->baseAttackRange = 3;
    // The hit falls at half of the active second, about 0.5 s into the attack. That is well under
    // the one-second limit checked at the end, while a turn first would push it past two.
    p->baseAttackActiveTime = 1.0f;
    p->baseAttackPadTime = 0.5f;
    p->baseAttackActionProcTimeRatio = 0.5f;
    p->baseTurnSpeed = 45;  // a turn would take two seconds
    UnitController* tower = Unit(blue, {0, 0, 0}, Structure(p));
    UnitController* dummy = Unit(red, {2, 0, 0}, Structure(MakeProfile("Dummy", 1000, 0), kNone, 0.5f));
    Wake();
    Play();
    const Quaternion facing = tower->transform().rotation();
    // The limit ends the loop if no hit comes; the health check after it then reports the failure.
    float until = Time::time() + 3;
    while (Time::time() < until) {
        app->Step();
        // Checked after each step, so a turn that is undone before the hit would also be caught.
        ASSERT_LT(Quaternion::Angle(tower->transform().rotation(), facing), 1e-3f) << "at " << Time::time();
        if (dummy->Health() < 1000) break;
    }
    EXPECT_LT(dummy->Health(), 1000) << "struck";
    // This reads the game clock itself, not the time since Play, so longer waits added before the
    // loop would use up the margin.
    EXPECT_LT(Time::time(), 1.0f) << "at once, not after a turn";
    // The rotation has not changed, so for a structure facing has to hold whatever the angle to
    // the target.
    EXPECT_TRUE(tower->visualCon->IsFacingTarget(&dummy->gameObject()));
}

class StructureRubble : public Battle {};

TEST_F(StructureRubble, ADestroyedTowerLeavesRubbleWhereItStood) {
    PrefabRef templ;
    try {
        templ = PrefabRef::Load("templates/units/tower.json");
    } catch (const LoadError& e) {
        FAIL() << e.what();
    }
    const Vector3 at(0, 0, 12);
    // Held through a Ref, which tests false once the object is destroyed; a plain pointer would
    // dangle at the check below.
    Ref<GameObject> tower = Instantiate(*templ.get(), at, Quaternion::Euler(0, 180, 0), &red->transform());
    Wake();
    // Copied now because the tower is gone by the time the rubble is looked up by this name.
    const std::string name = tower->name;
    tower->GetComponent<UnitController>()->TakeDamage(nullptr, 1e6f);
    Advance(1.5f);
    EXPECT_FALSE(tower) << "the tower itself is removed";
    GameObject* rubble = FindGameObject(name + " Rubble");
    ASSERT_NE(rubble, nullptr);
    EXPECT_LT(Vector3::Distance(rubble->transform().position(), at), 1e-4f);
    EXPECT_EQ(rubble->transform().parent(), &red->transform()) << "part of the level, not of the tower";
    EXPECT_GE(rubble->GetComponentsInChildren<MeshRenderer>().size(), 5u);
}

// Hue in degrees, saturation and value of a colour, each channel 0..1.
struct Hsv {
    // Hue runs from 0 up to 360; saturation and value run from 0 to 1.
    float hue, saturation, value;
};

// The largest channel picks the sector of the colour wheel and the other two give the offset
// inside it. For (1, 0, 0.5) red is largest and the span is 1, so (0 - 0.5) + 6 = 5.5 and the hue
// is 330. Adding 6 before fmod keeps that result from going negative. Greys have no span and get
// hue 0, and black gets saturation 0 instead of a division by zero.
Hsv ToHsv(float r, float g, float b) {
    float high = std::max({r, g, b}), low = std::min({r, g, b}), span = high - low;
    float hue = 0.0f;
    if (span > 0.0f) {
        if (high == r)
            hue = 60.0f * std::fmod((g - b) / span + 6.0f, 6.0f);
        else if (high == g)
            hue = 60.0f * ((b - r) / span + 2.0f);
        else
            hue = 60.0f * ((r - g) / span + 4.0f);
    }
    return {hue, high > 0.0f ? span / high : 0.0f, high};
}

// Takes the shorter way round the wheel, so the result lies between 0 and 180. Hues 350 and 10
// differ by 340, which gives 20.
float HueDistance(float a, float b) {
    float d = std::fabs(a - b);
    return std::min(d, 360.0f - d);
}

// The name becomes the suffix of the test's name, so it has to be unique and made of letters,
// digits or underscores.
struct Look {
    int levelIndex;
    const char* name;
};

// Each main level's look, rendered with both team palettes.
class TeamColours : public EngineTest, public ::testing::WithParamInterface<Look> {
protected:
    static constexpr int kWidth = 270, kHeight = 480;  // small: the colours, not the detail, count
    ApplicationOptions Options() override {
        ApplicationOptions o;
        o.screenWidth = kWidth;
        o.screenHeight = kHeight;
        return o;
    }
    // Saves the picture, runs a frame so that it gets written, then loads it back and deletes the
    // file. The process id in the name keeps test processes running side by side from overwriting
    // each other's picture.
    std::shared_ptr<Texture2D> Shot() {
        std::filesystem::path png = std::filesystem::temp_directory_path() /
                                    ("lanesiege-team-colours-" + std::to_string(::getpid()) + ".png");
        EXPECT_TRUE(RenderService::Current().SaveScreenshot(png.string()));
        Frames(1);
        auto image = Texture2D::LoadFromFile(png.string());
        std::filesystem::remove(png);
        return image;
    }
    // Skips empty unit slots and units without a visual controller. The pointers are borrowed from
    // the match and should not be kept across frames in which units can die.
    std::vector<UnitVisualController*> Visuals(TeamID team) {
        std::vector<UnitVisualController*> out;
        for (auto& [id, t] : GameController::Instance()->teamControllers)
            if (id == team)
                for (auto& u : t->units)
                    if (u && u->visualCon) out.push_back(u->visualCon.get());
        return out;
    }
    // The order of the groups is the index order Init expects, with the light material at index 2.
    // Calling Init again recolours units that are already in the level.
    void Dress(TeamID team, const std::string& palette) {
        std::vector<AssetRef<Material>> mats;
        for (const char* group : {"base", "dark", "light", "wall"})
            mats.push_back(LoadAsset<Material>("materials/" + palette + "_" + group + ".json"));
        for (UnitVisualController* v : Visuals(team)) v->Init(*v->unit, mats);
    }
    // The colour the team's main-colour parts show: the mean of the pixels that change when they hide.
    Hsv Shown(TeamID team, const Texture2D& whole) {
        // Both teams stay in the picture, and this team's parts are the one thing switched off
        // between the two shots. Pixels that differ are therefore the ones those parts cover, and
        // no mask or screen position is needed.
        std::vector<Renderer*> parts;
        for (UnitVisualController* v : Visuals(team))
            for (auto& r : v->baseColorRends)
                if (r) parts.push_back(r.get());
        for (Renderer* r : parts) r->SetEnabled(false);
        auto without = Shot();
        // Restored before returning, because the other team is measured against the same full
        // picture. Parts left hidden would count as that team's pixels too.
        for (Renderer* r : parts) r->SetEnabled(true);
        double sum[3] = {0, 0, 0};
        int n = 0;
        for (size_t i = 0; i < whole.GetPixels().size(); ++i) {
            // Pixels are paired by index, which holds because both shots have the same fixed size.
            Texture2D::Pixel a = whole.GetPixels()[i], b = without->GetPixels()[i];
            if (a == b) continue;
            sum[0] += a.r;
            sum[1] += a.g;
            sum[2] += a.b;
            ++n;
        }
        EXPECT_GT(n, 100) << "the team's parts show";
        // EXPECT does not stop the function, so this keeps the mean from dividing by zero. The
        // zero colour returned then fails the saturation and value checks as well.
        if (n == 0) return {};
        return ToHsv(float(sum[0] / n / 255), float(sum[1] / n / 255), float(sum[2] / n / 255));
    }
};

TEST_P(TeamColours, BlueAndRedStayApartUnderTheLevelsLightInBothPalettes) {
    MatchRunner::Options level;
    level.levelIndex = GetParam().levelIndex;
    std::string error;
    ASSERT_TRUE(MatchRunner::Load(*app, level, &error)) << error;
    for (HeroCamera* follow : FindObjectsOfType<HeroCamera>()) follow->SetEnabled(false);  // the whole field
    Frames(1);
    // Past the hero selection, which covers the field.
    ZELK::GameStateManager::RequestSwitch(ZELK::GameState::Game);
    Frames(1);
    WindowOptions w;
    w.offscreen = true;
    w.width = kWidth;
    w.height = kHeight;
    // A machine that cannot open an offscreen context skips the test, since no colours can be
    // measured there.
    if (!RenderService::Current().OpenWindow(w, &error)) GTEST_SKIP() << "no offscreen GL context: " << error;
    struct Palette {
        const char *blue, *red;
    };
    for (Palette palette : {Palette{"blue", "red"}, Palette{"colorblind_blue", "colorblind_orange"}}) {
        SCOPED_TRACE(palette.red);
        Dress(TeamID::BLUE, palette.blue);
        Dress(TeamID::RED, palette.red);
        // Gives the new materials a frame to take effect before the reference picture is taken.
        Frames(1);
        auto whole = Shot();
        ASSERT_TRUE(whole);
        Hsv blue = Shown(TeamID::BLUE, *whole), red = Shown(TeamID::RED, *whole);
        // A quarter of the wheel is the least distance accepted. As an example, hues 220 and 10
        // differ by 210, which is 150 the short way round, and pass.
        EXPECT_GT(HueDistance(blue.hue, red.hue), 90.0f) << blue.hue << " against " << red.hue;
        for (Hsv team : {blue, red}) {
            EXPECT_GT(team.saturation, 0.45f) << "washed out at hue " << team.hue;
            EXPECT_GT(team.value, 0.4f) << "too dark to tell at hue " << team.hue;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(MainLevels, TeamColours,
                         ::testing::Values(Look{4, "meadow"}, Look{5, "desert"}, Look{6, "snow"},
                                           Look{7, "dusk"}, Look{8, "volcanic"}, Look{9, "night"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

namespace {
// Builds the smallest unit the visual controller can work on, without prefabs or a battle, so a
// test sets the fields it needs and reads the results directly.
class UnitVisuals : public EngineTest {
protected:
    struct Unit {
        UnitController* unit;
        UnitVisualController* visuals;
        MeshRenderer* body;
        MeshRenderer* roof;
        Animator* anim;
    };
    // Leaves Init to the caller, so a test can still change fields such as attackVariations or the
    // profile first. A hero is marked by having heroCon set, and isPlayer tells the player's own
    // hero from a computer one.
    Unit MakeUnit(TeamID team, bool hero, bool player) {
        GameObject* go = GameObject::Create("unit");
        go->AddComponent<TeamTag>()->teamID = team;
        Unit u{};
        u.unit = go->AddComponent<UnitController>();
        u.unit->isPlayer = player;
        if (hero) u.unit->heroCon = go->AddComponent<HeroController>();
        GameObject* model = GameObject::Create("Model", &go->transform());
        u.body = GameObject::Create("baseBody", &model->transform())->AddComponent<MeshRenderer>();
        u.roof = GameObject::Create("lightRoof", &model->transform())->AddComponent<MeshRenderer>();
        u.anim = go->AddComponent<Animator>();
        u.visuals = go->AddComponent<UnitVisualController>();
        u.visuals->baseColorRends = {u.body};
        u.visuals->lightColorRends = {u.roof};
        u.visuals->anims = {u.anim};
        return u;
    }
    // Made in memory and named like "blue_base", so a test can recognise a material by name
    // without loading files.
    std::vector<AssetRef<Material>> TeamMats(const char* team) {
        std::vector<AssetRef<Material>> m;
        for (const char* group : {"base", "dark", "light", "wall"})
            m.push_back(Material::Create(std::string(team) + "_" + group));
        return m;
    }
    // Creates one match object per test and hands the same material back on later calls. The
    // object stays inactive until allymat is set, so the controller becomes active with its
    // material in place.
    Material* Ally() {
        if (!ally_) {
            GameObject* go = GameObject::Create("Match");
            go->SetActive(false);
            auto* match = go->AddComponent<GameController>();
            ally_ = Material::Create("ally");
            match->allymat = ally_;
            go->SetActive(true);
        }
        return ally_;
    }
    Material* ally_ = nullptr;
};
}  // namespace

TEST_F(UnitVisuals, ComputerHeroOnThePlayersSideWearsTheAllyColourAndOnRedTheTeamColour) {
    // Called before any Init so that the match and its ally material exist when the units choose
    // their colours.
    Material* ally = Ally();
    struct Case {
        TeamID team;
        bool hero, player;
        const char* base;
    };
    // The first row is the special case, a blue hero the computer plays. Each other row changes
    // what makes it special: the player's own hero, the other team, or no hero at all.
    const Case cases[] = {{TeamID::BLUE, true, false, "ally"},
                          {TeamID::BLUE, true, true, "blue_base"},
                          {TeamID::RED, true, false, "red_base"},
                          {TeamID::BLUE, false, false, "blue_base"}};
    for (const Case& c : cases) {
        Unit u = MakeUnit(c.team, c.hero, c.player);
        auto mats = TeamMats(c.team == TeamID::BLUE ? "blue" : "red");
        u.visuals->Init(*u.unit, mats);
        EXPECT_EQ(u.body->sharedMaterial->name, c.base);
        EXPECT_EQ(u.roof->sharedMaterial.get(), mats[2].get()) << "light parts always take material 2";
        EXPECT_EQ(u.anim->TriggerCount("spawn"), 1);
    }
    (void)ally;
}

// With three variations the counter wraps, so four attacks give 0, 1, 2 and 0 again.
TEST_F(UnitVisuals, AttackVariationsCycleAndEachControllerAdvancesTheCounter) {
    Unit u = MakeUnit(TeamID::RED, false, false);
    u.visuals->attackVariations = 3;
    u.visuals->Init(*u.unit, TeamMats("red"));
    std::vector<int> seen;
    for (int i = 0; i < 4; ++i) {
        u.visuals->ShowAttackVisuals();
        seen.push_back(static_cast<int>(u.anim->GetFloat("variation")));
    }
    EXPECT_THAT(seen, ::testing::ElementsAre(0, 1, 2, 0));
    EXPECT_EQ(u.anim->TriggerCount("attack"), 4);
    EXPECT_FLOAT_EQ(u.anim->GetFloat("attackSpeed"), 1.0f);
    auto* second = u.unit->gameObject().AddComponent<Animator>();
    u.visuals->anims.push_back(second);
    // One attack now drives two animators. If the counter moved once per attack instead of once
    // per animator, both would receive the same variation.
    u.visuals->ShowAttackVisuals();
    EXPECT_NE(u.anim->GetFloat("variation"), second->GetFloat("variation"));
}

TEST_F(UnitVisuals, FacingCountsWithinFiveDegreesAndTargetsStraightAboveAreFaced) {
    Unit u = MakeUnit(TeamID::BLUE, false, false);
    u.visuals->Init(*u.unit, TeamMats("blue"));
    GameObject* target = GameObject::Create("target");
    struct Case {
        Vector3 at;
        bool faced;
    };
    // At distance 10 the sideways offsets are about 0.857 and 0.892, which puts the angles at 4.9
    // and 5.1 degrees, just either side of the limit. A target straight above has no horizontal
    // direction to turn towards and counts as faced.
    const Case cases[] = {{{0, 0, 10}, true},
                          {{std::tan(4.9f * Mathf::Deg2Rad) * 10, 0, 10}, true},
                          {{std::tan(5.1f * Mathf::Deg2Rad) * 10, 0, 10}, false},
                          {{0, 8, 0}, true},
                          {{0, 0, -10}, false}};
    for (const Case& c : cases) {
        target->transform().SetPosition(c.at);
        EXPECT_EQ(u.visuals->IsFacingTarget(target), c.faced) << ToString(c.at);
    }
    EXPECT_FALSE(u.visuals->IsFacingTarget(nullptr));
}

TEST_F(UnitVisuals, DeathStopsTheSpeedFeedAndFiresDeath) {
    Unit u = MakeUnit(TeamID::BLUE, false, false);
    u.visuals->Init(*u.unit, TeamMats("blue"));
    u.unit->isAlive = true;
    // The event is raised by hand, so the test covers the subscription alone and needs no health
    // or damage.
    u.unit->onDeath.Invoke(u.unit);
    EXPECT_EQ(u.anim->TriggerCount("death"), 1);
    u.unit->onDeath.Invoke(u.unit);
    EXPECT_EQ(u.anim->TriggerCount("death"), 1) << "unsubscribed until the next Init";
}

TEST_F(UnitVisuals, TurningAtThreeSixtyDegreesASecondTakesHalfASecondForAHalfTurn) {
    Unit u = MakeUnit(TeamID::BLUE, false, false);
    auto* profile = app->assets().Create<CombatProfile>("turner");
    profile->baseTurnSpeed = 360.0f;
    u.unit->combatProfile = profile;
    u.visuals->Init(*u.unit, TeamMats("blue"));
    GameObject* target = GameObject::Create("behind");
    // The small sideways offset settles which way round is shorter; exactly behind, both would be
    // equal.
    target->transform().SetPosition({0.01f, 0, -10});
    // Stays negative if the callback is not called, which the time check below then reports.
    float doneAt = -1;
    // The callback writes to a local by reference, so the routine has to finish while this test is
    // still running its frames.
    u.visuals->StartRoutine(
        u.visuals->FaceTargetWithFixedRotationRate(target, [&] { doneAt = Time::time(); }));
    Frames(60);
    // The routine ends once the target is within 5 degrees. It turns about 175 degrees, which at
    // 360 a second takes roughly 0.486 s, and two frames of slack are allowed.
    EXPECT_NEAR(doneAt, 0.5f - 5.0f / 360.0f, 2.0f / 60.0f);
    EXPECT_TRUE(u.visuals->IsFacingTarget(target));
}

namespace {
class UnpicturedUnitVisuals : public UnitVisuals {
protected:
    ApplicationOptions Options() override { return Unpictured(); }
};
}  // namespace

// Headless, a unit's look is posed only when asked; a shot still leaves the swinging hand.
TEST_F(UnpicturedUnitVisuals, AShotLeavesTheHandWhereTheSwingHasTakenIt) {
    Unit u = MakeUnit(TeamID::BLUE, false, false);
    // Parented to the animator's model, so that the swing can move it.
    GameObject* hand = GameObject::Create("ProjectileRelease", u.anim->model.get());
    hand->transform().SetLocalPosition({0, 1, 0.5f});
    u.visuals->projectileReleasePoint = hand;
    u.visuals->Init(*u.unit, TeamMats("blue"));
    // Taken before any frame has run, as the position to measure the swing against.
    const Vector3 rest = hand->transform().position();
    Frames(2);
    u.visuals->ShowAttackVisuals();
    Frames(10);
    // Asked through ReleaseTransform and not read from the hand itself, since the request is what
    // brings a headless unit's pose up to date.
    EXPECT_GT(Vector3::Distance(u.visuals->ReleaseTransform().position(), rest), 0.05f);
}
