#include "engine/render/Camera.h"
#include <gmock/gmock.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "support/EngineTest.h"
#include "zelk/extensions/Handy.h"
#include "zelk/extensions/LoopExtender.h"
#include "zelk/extensions/MathExtender.h"
#include "zelk/extensions/QTimer.h"
#include "zelk/extensions/SceneObjectExtender.h"
#include "zelk/extensions/SpaceExtender.h"
#include "zelk/extensions/TransformExtender.h"
#include "zelk/extensions/VectorMathExtender.h"
#include "zelk/gameplay/camera/CamKeep.h"

using namespace engine;
using namespace ZELK;

TEST(IdleFormatter, WritesLargeAmountsWithASuffixPerPowerOfAThousand) {
    struct Case {
        double value;
        const char* text;
    };
    const Case cases[] = {
        {0, "0"},
        {42, "42"},
        {1500, "1.50K"},
        {123456, "123K"},
        {999999, "1000K"},
        {1000000, "1.00M"},
        {-1500, "-1.50K"},
        {-150000, "-150.00K"},
        {0.05, "0.05"},
        {1000, "1.00K"},
        {2.5e9, "2.50B"},
        {7e12, "7.00T"},
        {3e15, "3.00Qa"},
        {4e27, "4.00Oc"},
        {5e30, "4999999999999999817948147482624.00"},
        {999, "999"},
    };
    for (const Case& c : cases) EXPECT_EQ(MathExtender::IdleFormatter(c.value), c.text) << c.value;
}

TEST(IdleRounder, RoundsToACoarseStepInsideItsPowerOfAThousand) {
    struct Case {
        double value;
        double rounded;
    };
    const Case cases[] = {
        {1234, 1230}, {7777, 8000}, {33333, 35000}, {245000, 240000}, {255000, 260000}, {999, 1000}, {0, 0},
        {400, 400},   {430, 440},   {650, 650},     {675, 700},       {-1234, -1230},   {1e6, 1e6},
    };
    for (const Case& c : cases) EXPECT_DOUBLE_EQ(MathExtender::IdleRounder(c.value), c.rounded) << c.value;
}

TEST(MathExtender, RatiosAreClampedToZeroToOne) {
    EXPECT_FLOAT_EQ(MathExtender::ClampRatio(5, 20), 0.25f);
    EXPECT_FLOAT_EQ(MathExtender::ClampRatio(30, 20), 1.0f);
    EXPECT_FLOAT_EQ(MathExtender::ClampRatio(-3, 20), 0.0f);
    EXPECT_FLOAT_EQ(MathExtender::ClampInverseRatio(5, 20), 0.75f);
    EXPECT_FLOAT_EQ(MathExtender::ClampInverseRatio(30, 20), 0.0f);
}

TEST(VectorMathExtender, ReduceMagnitudeByUnitsKeepsTheDirectionAndTheFloor) {
    struct Case {
        Vector2 v;
        float reduction, limit;
        Vector2 expected;
    };
    const Case cases[] = {
        {{3, 4}, 1, 2, {2.4f, 3.2f}}, {{3, 4}, 4, 2, {1.2f, 1.6f}}, {{0.3f, 0.4f}, 0, 2, {1.2f, 1.6f}},
        {{3, 4}, -1, 2, {3, 4}},      {{0, 0}, 1, 2, {0, 0}},       {{1e-6f, 0}, 0, 2, {0, 0}},
    };
    for (const Case& c : cases) {
        Vector2 r = VectorMathExtender::ReduceMagnitudeByUnits(c.v, c.reduction, c.limit);
        EXPECT_NEAR(r.x, c.expected.x, 1e-5) << c.v.x << "," << c.v.y << " by " << c.reduction;
        EXPECT_NEAR(r.y, c.expected.y, 1e-5) << c.v.x << "," << c.v.y << " by " << c.reduction;
    }
    EXPECT_EQ(VectorMathExtender::CleanY({1, 2, 3}, 0), Vector3(1, 0, 3));
    EXPECT_EQ(VectorMathExtender::CleanX({1, 2, 3}, 7), Vector3(7, 2, 3));
    EXPECT_EQ(VectorMathExtender::XY2({1, 2, 3}), Vector2(1, 2));
}

namespace {
class SpaceConversion : public EngineTest {
protected:
    void Restart(int w, int h) {
        app.reset();
        ApplicationOptions o;
        o.dataDir = dataDir.string();
        o.screenWidth = w;
        o.screenHeight = h;
        app = std::make_unique<Application>(o);
    }
};
struct FakeScaler {
    Vector2 referenceResolution{1080, 1920};
};
}  // namespace

TEST_F(SpaceConversion, ScreenPixelsMapToCanvasUnitsAroundTheCentreAndBack) {
    struct Case {
        int w, h;
        float refHeight;
        Vector2 pixel, canvas;
    };
    const Case cases[] = {
        {1080, 1920, 1920, {540, 960}, {0, 0}},       {1080, 1920, 1920, {0, 0}, {-540, -960}},
        {1080, 1920, 1920, {1080, 1920}, {540, 960}}, {540, 960, 1920, {270, 480}, {0, 0}},
        {540, 960, 1920, {0, 0}, {-540, -960}},       {540, 960, 1920, {100, 50}, {-340, -860}},
        {1080, 1350, 1920, {0, 1350}, {-768, 960}},
    };
    for (const Case& c : cases) {
        Restart(c.w, c.h);
        SpaceExtender::StandardizeCanvasForSpaceTransformation(c.refHeight);
        Vector2 canvas = SpaceExtender::ConvertMouseSpaceToUISpace(c.pixel);
        EXPECT_NEAR(canvas.x, c.canvas.x, 1e-3)
            << c.w << "x" << c.h << " pixel " << c.pixel.x << "," << c.pixel.y;
        EXPECT_NEAR(canvas.y, c.canvas.y, 1e-3)
            << c.w << "x" << c.h << " pixel " << c.pixel.x << "," << c.pixel.y;
        Vector2 back = SpaceExtender::ConvertUISpaceToMouseSpace(canvas);
        EXPECT_NEAR(back.x, c.pixel.x, 1e-3);
        EXPECT_NEAR(back.y, c.pixel.y, 1e-3);
    }
}

TEST_F(SpaceConversion, ConversionsFailBeforeStandardisationAndTheFactorStaysUntilTheNext) {
    try {
        SpaceExtender::ConvertMouseSpaceToUISpace(Vector2(1, 1));
        FAIL() << "expected a failure";
    } catch (const CanvasNotStandardized& e) {
        EXPECT_STREQ(e.what(), "Canvas not standardized in this playthrough");
    }
    EXPECT_THROW(SpaceExtender::ConvertUISpaceToMouseSpace(Vector2(1, 1)), CanvasNotStandardized);

    SpaceExtender::StandardizeCanvasForSpaceTransformation(FakeScaler{});
    EXPECT_TRUE(SpaceExtender::canvasStandardadized());
    InputService::Current().SetScreenSize(540, 960);
    EXPECT_FLOAT_EQ(SpaceExtender::reverseScaleFactor(), 1.0f)
        << "a later screen change needs a new standardisation";
    EXPECT_EQ(SpaceExtender::ConvertMouseSpaceToUISpace(Vector3(540, 960, 7)), Vector2(0, 0))
        << "z is ignored";

    Restart(1080, 1920);
    EXPECT_FALSE(SpaceExtender::canvasStandardadized()) << "standardisation belongs to one run";
}

TEST(HandyLists, SafeIndexReturnsTheDefaultOutsideTheList) {
    LogCapture log;
    const std::vector<int> list = {10, 20, 30};
    struct Case {
        int index;
        int expected;
        bool error;
    };
    const Case cases[] = {{0, 10, false}, {2, 30, false}, {-1, 0, true}, {3, 0, true}, {100, 0, true}};
    for (const Case& c : cases) {
        log.Clear();
        EXPECT_EQ(Handy::SafeIndex(list, c.index), c.expected) << c.index;
        EXPECT_EQ(log.Count(LogLevel::Error, "Index out of bounds! Default is returned"), c.error ? 1 : 0)
            << c.index;
    }
    std::vector<GameObject*> refs(2, nullptr);
    EXPECT_EQ(Handy::SafeIndex(refs, 5), nullptr);
}

TEST(HandyLists, ResizeDropsFromTheEndOrAppendsDefaults) {
    struct Case {
        int newSize;
        std::vector<int> expected;
    };
    const Case cases[] = {{2, {1, 2}}, {5, {1, 2, 3, 0, 0}}, {3, {1, 2, 3}}, {0, {}}};
    for (const Case& c : cases) {
        std::vector<int> list = {1, 2, 3};
        Handy::Resize(list, c.newSize);
        EXPECT_EQ(list, c.expected) << c.newSize;
    }
    std::vector<int>* missing = nullptr;
    Handy::Resize(missing, 4);
    EXPECT_EQ(missing, nullptr);
}

TEST(HandyLists, ShuffleOfShortListsChangesNothing) {
    std::vector<int> empty;
    Handy::Shuffle(empty);
    EXPECT_TRUE(empty.empty());
    std::vector<int> one = {7};
    Handy::Shuffle(one);
    EXPECT_EQ(one, std::vector<int>{7});
}

TEST(HandyLists, ShuffleGivesEveryPermutationAboutEquallyOften) {
    Random::InitState(1234);
    std::map<std::vector<int>, int> counts;
    const int rounds = 6000;
    for (int i = 0; i < rounds; ++i) {
        std::vector<int> list = {1, 2, 3};
        Handy::Shuffle(list);
        ++counts[list];
    }
    ASSERT_EQ(counts.size(), 6u);
    for (auto& [perm, n] : counts) EXPECT_NEAR(n, rounds / 6, 150) << perm[0] << perm[1] << perm[2];

    std::vector<int> big(50);
    for (int i = 0; i < 50; ++i) big[static_cast<size_t>(i)] = i;
    std::vector<int> shuffled = big;
    Handy::Shuffle(shuffled);
    EXPECT_NE(shuffled, big);
    std::sort(shuffled.begin(), shuffled.end());
    EXPECT_EQ(shuffled, big) << "a permutation: nothing lost, nothing repeated";
}

TEST(HandyRandom, DeviateStaysWithinTheFractionAndReachesBothSides) {
    Random::InitState(99);
    float lo = 1e9f, hi = -1e9f;
    for (int i = 0; i < 2000; ++i) {
        float v = Handy::Deviate(100, 0.1f);
        lo = std::min(lo, v);
        hi = std::max(hi, v);
    }
    EXPECT_GE(lo, 90.0f - 1e-3f);
    EXPECT_LE(hi, 110.0f + 1e-3f);
    EXPECT_LT(lo, 91.0f);
    EXPECT_GT(hi, 109.0f);
}

TEST(HandyScores, PerformanceAndSatisfactionFollowTheirFormulas) {
    EXPECT_FLOAT_EQ(Handy::EvaluatePerformance(1, 0, 1, 0), 1.0f);
    EXPECT_FLOAT_EQ(Handy::EvaluatePerformance(0.5f, 0, 1, 0), 0.75f);
    EXPECT_FLOAT_EQ(Handy::EvaluatePerformance(1, 0.25f, 1, 0.5f), 0.5f);
    EXPECT_FLOAT_EQ(Handy::EvaluatePerformance(1, 2, 1, 0), 0.0f);
    EXPECT_FLOAT_EQ(Handy::DisplayValueOfSatisFection(0.25f, 0.5f, 0.1f), 0.25f);
    EXPECT_FLOAT_EQ(Handy::DisplayValueOfSatisFection(0.75f, 0.5f, 0.1f), 0.75f);
    EXPECT_FLOAT_EQ(Handy::DisplayValueOfSatisFection(0.95f, 0.5f, 0.1f), 1.0f);
}

TEST(LoopExtender, IterCountsUpOrDownBothEndsIncluded) {
    struct Case {
        int start, end;
        std::vector<int> expected;
    };
    const Case cases[] = {{1, 4, {1, 2, 3, 4}}, {3, 0, {3, 2, 1, 0}}, {2, 2, {2}}};
    for (const Case& c : cases) {
        std::vector<int> seen;
        LoopExtender::Iter([&](int i) { seen.push_back(i); }, c.start, c.end);
        EXPECT_EQ(seen, c.expected) << c.start << ".." << c.end;
    }
    LoopExtender::Iter(std::function<void(int)>(), 0, 3);  // no action: only counts
}

namespace {
struct Marker : Component {};
struct Other : Component {};
struct Host : Component {};

class UtilityScene : public EngineTest {};

Routine TwoFrames(std::vector<std::string>& journal, int i) {
    journal.push_back("begin " + std::to_string(i));
    co_await NextFrame();
    co_await NextFrame();
    journal.push_back("end " + std::to_string(i));
}
}  // namespace

TEST_F(UtilityScene, IterRoutineRunsEachStepToItsEndBeforeTheNext) {
    auto* host = GameObject::Create("host")->AddComponent<Host>();
    std::vector<std::string> journal;
    host->StartRoutine(LoopExtender::Iter([&](int i) { return TwoFrames(journal, i); }, 2, 1));
    Frames(10);
    EXPECT_THAT(journal, ::testing::ElementsAre("begin 2", "end 2", "begin 1", "end 1"));
}

TEST_F(UtilityScene, GetAllOfTypeFillsOneSharedListInPreOrder) {
    GameObject* root = GameObject::Create("root");
    root->AddComponent<Marker>();
    GameObject* a = GameObject::Create("a", &root->transform());
    Marker* ma = a->AddComponent<Marker>();
    GameObject* a1 = GameObject::Create("a1", &a->transform());
    Marker* ma1 = a1->AddComponent<Marker>();
    a1->SetActive(false);
    GameObject* b = GameObject::Create("b", &root->transform());
    Marker* mb = b->AddComponent<Marker>();
    b->AddComponent<Marker>();  // only the first of a node counts
    GameObject::Create("c", &root->transform())->AddComponent<Other>();

    auto& first = Handy::GetAllOfType<Marker>(root->transform(), false);
    EXPECT_THAT(first, ::testing::ElementsAre(ma, ma1, mb));
    EXPECT_EQ(Handy::GetAllOfType<Marker>(root->transform(), true).size(), 4u);
    EXPECT_EQ(&first, &Handy::trlist());
    EXPECT_EQ(first.size(), 4u) << "the first result is overwritten by the second call";
}

TEST_F(UtilityScene, GetFirstImplementationOfTypeLooksAtActiveComponentsObjects) {
    GameObject* off = GameObject::Create("off");
    off->AddComponent<Marker>();
    off->AddComponent<Other>();
    off->SetActive(false);
    EXPECT_EQ(Handy::GetFirstImplementationOfType<Other>(), nullptr);
    GameObject* on = GameObject::Create("on");
    on->AddComponent<Marker>();
    Other* o = on->AddComponent<Other>();
    EXPECT_EQ(Handy::GetFirstImplementationOfType<Other>(), o);
}

TEST_F(UtilityScene, DoAfterWaitsForTheConditionThenTheDelayAndStopsWithItsOwner) {
    auto* host = GameObject::Create("host")->AddComponent<Host>();
    bool hold = true;
    float ranAt = -1;
    float released = 0;
    Handy::DoAfter(
        host, [&] { ranAt = Time::time(); }, 0.5f, [&] { return hold; });
    Frames(30);
    EXPECT_LT(ranAt, 0) << "still waiting for the condition";
    hold = false;
    released = Time::time();
    Frames(60);
    EXPECT_NEAR(ranAt - released, 0.5f, 0.05f);

    int runs = 0;
    GameObject* inactive = GameObject::Create("inactive");
    auto* sleeper = inactive->AddComponent<Host>();
    inactive->SetActive(false);
    Handy::DoAfter(
        sleeper, [&] { ++runs; }, 0.1f);
    Handy::DoAfter(
        host, [&] { ++runs; }, 0.1f);
    Destroy(&host->gameObject());
    Frames(30);
    EXPECT_EQ(runs, 0) << "no start on an inactive owner; a destroyed owner's routine stops";
}

TEST_F(UtilityScene, SetLayerByNameReachesTheWholeSubtreeOnlyWhenAsked) {
    GameObject* root = GameObject::Create("unit");
    GameObject* child = GameObject::Create("body", &root->transform());
    GameObject* grandchild = GameObject::Create("hidden", &child->transform());
    grandchild->SetActive(false);
    int red = Layers::NameToLayer("Red");
    ASSERT_GE(red, 0);
    SceneObjectExtender::SetLayer(*root, "Red", false);
    EXPECT_EQ(root->layer, red);
    EXPECT_EQ(child->layer, 0);
    SceneObjectExtender::SetLayer(*root, "Red", true);
    EXPECT_EQ(child->layer, red);
    EXPECT_EQ(grandchild->layer, red) << "inactive objects too";
    SceneObjectExtender::SetLayer(*root, "Purple", true);
    EXPECT_EQ(root->layer, red);
    EXPECT_TRUE(
        log.Contains(LogLevel::Error, "SetLayer: there is no layer named \"Purple\" (object 'unit')"));
}

TEST_F(UtilityScene, HierarchyCopiesTakeTheSamplesLocalPlacement) {
    GameObject* sample = GameObject::Create("Slot");
    sample->transform().SetLocalPosition({1, 2, 3});
    sample->transform().SetLocalRotation(Quaternion::Euler(0, 30, 0));
    sample->transform().SetLocalScale({2, 2, 2});
    GameObject* parent = GameObject::Create("Parent");
    parent->transform().SetPosition({10, 0, 0});
    for (bool empty : {true, false}) {
        Transform* made = Handy::Duplicate_WithLocalVals(sample->transform(), &parent->transform(), empty);
        EXPECT_EQ(made->gameObject().name, "Slot");
        EXPECT_EQ(made->parent(), &parent->transform());
        EXPECT_EQ(made->localPosition(), Vector3(1, 2, 3));
        EXPECT_NEAR(Quaternion::Angle(made->localRotation(), Quaternion::Euler(0, 30, 0)), 0, 1e-3);
    }
    GameObject* node = GameObject::Create("Node");
    node->transform().SetLocalPosition({0, 0, 5});
    Handy::SetParent_WithSameLocals(node->transform(), &parent->transform());
    EXPECT_EQ(node->transform().localPosition(), Vector3(0, 0, 5));
    Handy::SetParentWithLocalsLikeAnother(node->transform(), nullptr, sample->transform());
    EXPECT_EQ(node->transform().position(), Vector3(1, 2, 3));
}

TEST_F(UtilityScene, ActivateAllAndDeactivateAllWalkTheList) {
    std::vector<GameObject*> list = {GameObject::Create("a"), GameObject::Create("b")};
    SceneObjectExtender::DeactivateAll(list);
    for (GameObject* g : list) EXPECT_FALSE(g->activeSelf());
    SceneObjectExtender::ActivateAll(list);
    for (GameObject* g : list) EXPECT_TRUE(g->activeSelf());
}

TEST_F(UtilityScene, QTimerProgressKeepsGrowingPastOneUntilReset) {
    QTimer timer(1.0f);
    EXPECT_FLOAT_EQ(timer.Progress(), 0.0f);
    EXPECT_FALSE(timer.IsTimeOut());
    Frames(30);
    EXPECT_NEAR(timer.Progress(), 0.5f, 1e-3);
    Frames(60);
    EXPECT_NEAR(timer.Progress(), 1.5f, 1e-3);
    EXPECT_TRUE(timer.IsTimeOut());
    timer.Reset();
    EXPECT_FLOAT_EQ(timer.Progress(), 0.0f);
    Time::SetTimeScale(0);
    Frames(60);
    EXPECT_FLOAT_EQ(timer.Progress(), 0.0f) << "scaled time: a pause freezes it";
}

TEST_F(UtilityScene, AnglesFromForwardAreUnsignedDegrees) {
    GameObject* eye = GameObject::Create("eye");
    Transform& t = eye->transform();
    struct Case {
        Vector3 target;
        float full, horizontal, vertical;
    };
    const Case cases[] = {
        {{0, 0, 5}, 0, 0, 0},        {{5, 0, 5}, 45, 45, 0}, {{0, 5, 5}, 45, 0, 45},
        {{0, 0, -5}, 180, 180, 180}, {{0, 0, 0}, 0, 0, 0},   {{-3, 0, 0}, 90, 90, 0},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(TransformExtender::AngleFromForward_Degrees(t, c.target), c.full, 1e-3)
            << ToString(c.target);
        EXPECT_NEAR(TransformExtender::AngleFromForward_HorizontalDegrees(t, c.target), c.horizontal, 1e-3)
            << ToString(c.target);
        EXPECT_NEAR(TransformExtender::AngleFromForward_VerticalDegrees(t, c.target), c.vertical, 1e-3)
            << ToString(c.target);
    }
    EXPECT_TRUE(TransformExtender::IsTargetWithinAngles(t, {5, 0, 5}, {45, 10}));
    EXPECT_FALSE(TransformExtender::IsTargetWithinAngles(t, {5, 0, 5}, {44, 10}));
    EXPECT_FALSE(TransformExtender::IsTargetWithinAngles(t, {0, 5, 5}, {90, 30}));
}

TEST_F(UtilityScene, CamKeepRegistersTheLastCameraThatWokeAndReportsAMissingOne) {
    EXPECT_EQ(CamKeep::main(), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error, "Camera not set"), 1);
    GameObject* first = GameObject::Create("Camera A");
    first->AddComponent<engine::Camera>();
    first->AddComponent<CamKeep>();
    GameObject* second = GameObject::Create("Camera B");
    auto* secondCam = second->AddComponent<engine::Camera>();
    second->AddComponent<CamKeep>();
    EXPECT_EQ(CamKeep::main(), secondCam);
    DestroyImmediate(second);
    EXPECT_EQ(CamKeep::main(), nullptr) << "a destroyed camera is missing, not the earlier one";
    EXPECT_EQ(log.Count(LogLevel::Error, "Camera not set"), 2);
}
