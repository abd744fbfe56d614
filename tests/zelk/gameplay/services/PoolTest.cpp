/*
 * Checks a static pool that hands out copies of a template object and takes them back for reuse.
 * Instantiate prefers a released copy and makes a new one when none is left; Destroy deactivates a
 * copy and puts it on its template's list. Each copy carries a PooledItem with its template, use
 * count and alive flag, which is how the pool recognises its own objects. Copies can also vanish
 * with a scene or by direct destruction, and the pool must then drop them at the next request.
 */
#include <gmock/gmock.h>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "support/EngineTest.h"
#include "zelk/gameplay/services/Pool.h"
#include "zelk/gameplay/services/PooledItem.h"

using namespace engine;
using ZELK::Pool;
using ZELK::PooledItem;

namespace {
// Notes where its object stood each time it was enabled.
struct EnablePosition : Component {
    std::vector<Vector3> seen;
    // Records the position at the moment of enabling, which shows whether a reused copy is moved
    // before or after its callbacks run.
    void OnEnable() override { seen.push_back(transform().position()); }
};

class Pooling : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        original = GameObject::Create("Minion");
        original->AddComponent<EnablePosition>();
    }
    // Meant for objects that carry a PooledItem, as the pool's copies do; the template itself has
    // none.
    static int UseCount(GameObject* copy) { return copy->GetComponent<PooledItem>()->useCount; }
    GameObject* original = nullptr;
};
}  // namespace

TEST_F(Pooling, CopiesAreReusedLastReleasedFirstAndCountTheirUses) {
    GameObject* a = Pool::Instantiate(*original, nullptr);
    GameObject* b = Pool::Instantiate(*original, nullptr);
    ASSERT_NE(a, b);
    EXPECT_EQ(UseCount(a), 1);
    EXPECT_EQ(UseCount(b), 1);
    // Counts templates, not copies: two minions make one pool, and the arrow below adds a second.
    EXPECT_EQ(Pool::poolCount(), 1);
    // Released in the order a, b, so the list works as a stack: b comes back first, then a, and
    // the third request finds it empty.
    Pool::Destroy(a, false);
    Pool::Destroy(b, false);
    EXPECT_FALSE(a->activeSelf());
    EXPECT_FALSE(a->GetComponent<PooledItem>()->alive);

    GameObject* c = Pool::Instantiate(*original, nullptr);
    EXPECT_EQ(c, b) << "the copy released last comes back first";
    EXPECT_TRUE(c->activeSelf());
    EXPECT_TRUE(c->GetComponent<PooledItem>()->alive);
    EXPECT_EQ(UseCount(c), 2);
    EXPECT_EQ(Pool::Instantiate(*original, nullptr), a);
    EXPECT_EQ(Pool::Instantiate(*original, nullptr)->GetComponent<PooledItem>()->useCount, 1)
        << "list empty: a new copy";
    EXPECT_EQ(Pool::poolCount(), 1);
    GameObject* other = GameObject::Create("Arrow");
    Pool::Instantiate(*other, nullptr);
    EXPECT_EQ(Pool::poolCount(), 2);
}

TEST_F(Pooling, CopyGoesUnderTheKeeperOrTheParentAtTheWorldPlacementAsked) {
    GameObject* kept = Pool::Instantiate(*original, Vector3(1, 2, 3), Quaternion::Euler(0, 90, 0), nullptr);
    ASSERT_NE(kept->transform().parent(), nullptr);
    EXPECT_EQ(kept->transform().parent()->gameObject().name, "PoolKeeper");
    EXPECT_EQ(kept->transform().position(), Vector3(1, 2, 3));

    GameObject* parent = GameObject::Create("Parent");
    parent->transform().SetPosition({5, 0, 0});
    parent->transform().SetRotation(Quaternion::Euler(0, 45, 0));
    // This form takes no placement and uses the world origin without rotation. Under a parent that
    // is moved and turned, the local values must cancel the parent's out.
    GameObject* child = Pool::Instantiate(*original, &parent->transform());
    EXPECT_EQ(child->transform().parent(), &parent->transform());
    EXPECT_NEAR(child->transform().position().magnitude(), 0, 1e-5)
        << "world origin, not the parent's position";
    EXPECT_NEAR(Quaternion::Angle(child->transform().rotation(), Quaternion::identity()), 0, 1e-3);
}

TEST_F(Pooling, ReusedCopyIsEnabledWhereItWasReleasedThenMoved) {
    GameObject* a = Pool::Instantiate(*original, Vector3(1, 0, 0), Quaternion::identity(), nullptr);
    Pool::Destroy(a, false);
    GameObject* again = Pool::Instantiate(*original, Vector3(9, 0, 0), Quaternion::identity(), nullptr);
    ASSERT_EQ(again, a);
    auto* probe = again->GetComponent<EnablePosition>();
    // Enabled once as a new copy and again on reuse; the last entry belongs to the reuse.
    ASSERT_GE(probe->seen.size(), 2u);
    EXPECT_EQ(probe->seen.back(), Vector3(1, 0, 0)) << "enable callbacks see the old position";
    EXPECT_EQ(again->transform().position(), Vector3(9, 0, 0));
}

TEST_F(Pooling, ReleasingTwiceWarnsOnceWithTheNameAndKeepsOneEntry) {
    GameObject* a = Pool::Instantiate(*original, nullptr);
    a->name = "Minion 7";
    Pool::Destroy(a, false);
    // The copy is already marked as released, so this only warns. A second list entry would let
    // one object be handed to two users.
    Pool::Destroy(a, false);
    EXPECT_EQ(log.Count(LogLevel::Warning, "Tried to destroy an object twice - Minion 7"), 1);
    EXPECT_EQ(Pool::ReleasedCount(*original), 1);
}

TEST_F(Pooling, DestroyingAnObjectThePoolNeverMadeDestroysIt) {
    Ref<GameObject> stranger(GameObject::Create("Stranger"));
    EXPECT_FALSE(Pool::IsPooled(stranger));
    Pool::Destroy(stranger, false);
    // Destruction takes effect during the frame, so the reference is checked only afterwards.
    Frames(1);
    EXPECT_FALSE(stranger);
    Pool::Destroy(stranger, false);  // missing: nothing happens
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(Pooling, IsPooledHoldsForCopiesInUseAndReleased) {
    GameObject* a = Pool::Instantiate(*original, nullptr);
    EXPECT_TRUE(Pool::IsPooled(a));
    Pool::Destroy(a, false);
    EXPECT_TRUE(Pool::IsPooled(a));
    EXPECT_FALSE(Pool::IsPooled(original));
}

TEST_F(Pooling, CopiesDestroyedWithTheirSceneAreCleanedAndReplaced) {
    // The template must outlive the scene load so that the same pool can be asked again; its
    // copies sit under the keeper and do not survive.
    DontDestroyOnLoad(original);
    GameObject* a = Pool::Instantiate(*original, nullptr);
    Ref<GameObject> b(Pool::Instantiate(*original, nullptr));
    // Both copies go back first, so the list holds two dead entries after the load. The next
    // request has to discard them, leaving a released count of 0, and build a new copy with use
    // count 1.
    Pool::Destroy(a, false);
    Pool::Destroy(b, false);
    ASSERT_TRUE(SceneManager::LoadSceneFileNow("scenes/showcase.json"));
    EXPECT_FALSE(b) << "the keeper and its copies went with the scene";
    GameObject* fresh = Pool::Instantiate(*original, nullptr);
    EXPECT_EQ(UseCount(fresh), 1);
    EXPECT_EQ(Pool::ReleasedCount(*original), 0);
    EXPECT_EQ(Pool::poolCount(), 1);
    EXPECT_EQ(fresh->transform().parent()->gameObject().name, "PoolKeeper");
    EXPECT_TRUE(log.Texts(LogLevel::Error).empty());
}

TEST_F(Pooling, CopyDestroyedByTheEngineWhileInUseIsDroppedAtTheNextRequest) {
    Ref<GameObject> a(Pool::Instantiate(*original, nullptr));
    // Bypasses Pool::Destroy, so the pool is not told and still counts the copy as in use.
    DestroyImmediate(a.get());
    EXPECT_FALSE(a);
    GameObject* fresh = Pool::Instantiate(*original, nullptr);
    EXPECT_EQ(UseCount(fresh), 1);
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(Pooling, CopiesLaidOutInTheSceneJoinTheirTemplatesList) {
    GameObject* laid = GameObject::Create("Laid out");
    // Inactive while the fields are filled in, because waking registers the item and reads its
    // template and alive flag.
    laid->SetActive(false);
    auto* item = laid->AddComponent<PooledItem>();
    item->alive = false;
    item->original = PrefabRef(original);
    laid->SetActive(true);  // wakes: registers itself
    EXPECT_FALSE(laid->activeSelf());
    EXPECT_EQ(Pool::poolCount(), 1);
    EXPECT_TRUE(Pool::IsPooled(laid));
    GameObject* got = Pool::Instantiate(*original, nullptr);
    EXPECT_EQ(got, laid);
    // Registering is not a use; the count starts with the first time it is handed out.
    EXPECT_EQ(item->useCount, 1);
    EXPECT_TRUE(got->activeSelf());
}

TEST_F(Pooling, PoolErrorsNameWhatWentWrong) {
    // An empty reference is reported instead of being followed.
    Pool::RegisterToPool(Ref<PooledItem>());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Pre pooled item is null"));

    GameObject* a = Pool::Instantiate(*original, nullptr);
    a->name = "Bolt";
    Pool::Destroy(a, false);
    a->GetComponent<PooledItem>()->alive = true;  // someone marked a released copy as in use
    EXPECT_EQ(Pool::Instantiate(*original, nullptr), a) << "handed out all the same";
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Pool Error On - Bolt"));
}

TEST_F(Pooling, TrashedCopyMovesUnderTheKeeperNode) {
    GameObject* parent = GameObject::Create("Parent");
    GameObject* a = Pool::Instantiate(*original, &parent->transform());
    // With true the released copy leaves its parent, so it would not be lost if that parent were
    // destroyed.
    Pool::Destroy(a, true);
    EXPECT_EQ(a->transform().parent(), Pool::UnmanagedPooledObjectParent.get());
    // The released copy is the only one available, so this is the same object again, moved back
    // under Parent.
    GameObject* b = Pool::Instantiate(*original, &parent->transform());
    Pool::Destroy(b, false);
    EXPECT_EQ(b->transform().parent(), &parent->transform()) << "without trashing it stays where it was";
}

TEST_F(Pooling, ComponentFormReturnsTheCopysComponent) {
    auto* probe = original->GetComponent<EnablePosition>();
    // The pool belongs to the component's object, and the caller gets the matching component of
    // the copy. After a release, asking with the same component returns the same copy.
    EnablePosition* copy = Pool::Instantiate(*probe, Vector3(0, 0, 4), Quaternion::identity(), nullptr);
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, probe);
    EXPECT_EQ(copy->transform().position(), Vector3(0, 0, 4));
    Pool::Destroy(&copy->gameObject(), false);
    EXPECT_EQ(Pool::Instantiate(*probe, nullptr), copy);
}

TEST_F(Pooling, PoolStateDoesNotLeakIntoTheNextApplication) {
    Pool::Instantiate(*original, nullptr);
    // The old application must be gone before the next is built; assigning directly would
    // construct the new one while the old still exists. The object pointers from the old one may
    // not be used after this.
    app.reset();
    app = std::make_unique<Application>(Options());
    EXPECT_EQ(Pool::poolCount(), 0);
    EXPECT_FALSE(Pool::UnmanagedPooledObjectParent);
}
