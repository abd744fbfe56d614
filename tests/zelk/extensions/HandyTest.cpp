#include "zelk/extensions/Handy.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "support/EngineTest.h"

using namespace engine;
using namespace ZELK;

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

namespace {
struct Marker : Component {};
struct Other : Component {};
struct Host : Component {};

class HandyScene : public EngineTest {};
}  // namespace

TEST_F(HandyScene, GetAllOfTypeFillsOneSharedListInPreOrder) {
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

TEST_F(HandyScene, GetFirstImplementationOfTypeLooksAtActiveComponentsObjects) {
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

TEST_F(HandyScene, DoAfterWaitsForTheConditionThenTheDelayAndStopsWithItsOwner) {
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

TEST_F(HandyScene, HierarchyCopiesTakeTheSamplesLocalPlacement) {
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
