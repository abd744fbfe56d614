/*
 * Runs objects and components through their life cycle and checks which callbacks ran, in what
 * order and how often. Recorders write lines to a shared journal and count their updates, while
 * Frames(n) moves the engine on by n frames between checks. Waking happens inside AddComponent or
 * SetActive, whereas Start and Update need a frame, so many tests look at the journal both before
 * and after one. The later tests cover callbacks that destroy their own object or throw, where the
 * rest of the frame must carry on.
 */
#include <gmock/gmock.h>

#include <stdexcept>

#include "engine/core/Application.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/fixtures/Recorder.h"
#include "support/EngineTest.h"

using namespace engine;
using ::testing::ElementsAre;

ENGINE_COMPONENT(Recorder);
ENGINE_COMPONENT(EarlyRecorder);

namespace {
// Throws from the callback it is told, optionally after destroying its own object.
class Thrower : public Component {
public:
    // Compared by exact text with the name that each override below passes to Maybe.
    std::string in;
    bool destroyFirst = false;
    bool throwNonStandard = false;
    void Awake() override { Maybe("Awake"); }
    void Start() override { Maybe("Start"); }
    void Update() override { Maybe("Update"); }

private:
    void Maybe(const std::string& callback) {
        if (callback != in) return;
        const bool nonStandard = throwNonStandard;  // read before the object may go
        if (destroyFirst) DestroyImmediate(&gameObject());
        // An int is not a std::exception, so the handler has no what() text to print and must fall
        // back to its "unknown exception" wording.
        if (nonStandard) throw 7;
        throw std::runtime_error("boom");
    }
};
}  // namespace

class Lifecycle : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The journal is reached through a static call and outlives a single test, so lines left
        // by an earlier test would break the exact list comparisons.
        Journal::lines().clear();
    }
};

TEST_F(Lifecycle, AddedComponentWakesAtOnceAndStartsBeforeItsFirstUpdate) {
    auto* go = GameObject::Create("a");
    auto* r = go->AddComponent<Recorder>();
    r->noteUpdates = true;
    // Both lines are written before AddComponent returns, so fields set on the component
    // afterwards come too late for Awake and OnEnable.
    EXPECT_THAT(Journal::lines(), ElementsAre("r.Awake", "r.OnEnable"));
    Frames(2);
    EXPECT_THAT(Journal::lines(), ElementsAre("r.Awake", "r.OnEnable", "r.Start", "r.Update", "r.Update"));
}

TEST_F(Lifecycle, ExecutionOrderDecidesStartAndUpdateOrderTiesByCreation) {
    auto* go = GameObject::Create("a");
    auto* late = go->AddComponent<Recorder>();
    late->label = "late";
    auto* early = go->AddComponent<EarlyRecorder>();
    early->label = "early";
    auto* late2 = go->AddComponent<Recorder>();
    late2->label = "late2";
    // Awake and OnEnable ran before the labels were set, so their lines cannot tell the three
    // recorders apart and are dropped.
    Journal::lines().clear();
    for (Recorder* r : {static_cast<Recorder*>(late), static_cast<Recorder*>(early), late2})
        r->noteUpdates = true;
    Frames(1);
    // Every Start in the frame comes before the first Update. The early recorder was added second
    // yet leads both passes, while late and late2 tie and keep the order in which they were added.
    EXPECT_THAT(Journal::lines(), ElementsAre("early.Start", "late.Start", "late2.Start", "early.Update",
                                              "late.Update", "late2.Update"));
}

TEST_F(Lifecycle, InactiveObjectWakesOnFirstActivationAndStopsGettingUpdates) {
    auto* go = GameObject::Create("a");
    go->SetActive(false);
    auto* r = go->AddComponent<Recorder>();
    Frames(1);
    // Adding to an inactive object calls nothing, and a whole frame does not change that.
    EXPECT_TRUE(Journal::lines().empty());
    go->SetActive(true);
    EXPECT_THAT(Journal::lines(), ElementsAre("r.Awake", "r.OnEnable"));
    Frames(3);
    EXPECT_EQ(r->updates, 3);
    go->SetActive(false);
    Frames(3);
    EXPECT_EQ(r->updates, 3);
    EXPECT_EQ(Journal::lines().back(), "r.OnDisable");
}

// Switched off, a component is out of the frame's lists; switched on again it must run in its old place,
// and within a pass only if that place is still ahead of the pass.
TEST_F(Lifecycle, AnObjectSwitchedBackOnUpdatesInItsOldPlace) {
    // Sits between a and b in creation order, so switching both on from its Update tests one place
    // behind the pass and one ahead of it. Clearing the list limits the switching to a single
    // frame.
    struct Switcher : Component {
        std::vector<GameObject*> switchOn;
        void Update() override {
            Journal::lines().push_back("s.Update");
            for (GameObject* go : switchOn) go->SetActive(true);
            switchOn.clear();
        }
    };
    auto recorder = [](const char* name) {
        auto* r = GameObject::Create(name)->AddComponent<Recorder>();
        r->label = name;
        r->noteUpdates = true;
        return r;
    };
    Recorder* a = recorder("a");
    auto* s = GameObject::Create("s")->AddComponent<Switcher>();
    Recorder* b = recorder("b");
    Recorder* c = recorder("c");
    Frames(1);
    struct Case {
        const char* name;
        bool framePasses;  // the lists are compacted in between, so the entries go
    };
    for (Case k : {Case{"off and on in one frame", false}, Case{"off for a frame", true}}) {
        SCOPED_TRACE(k.name);
        for (Recorder* r : {a, b, c}) r->gameObject().SetActive(false);
        if (k.framePasses) Frames(1);
        // Switched on outside a frame, so c's OnEnable line falls before the clear below and is
        // absent from the expected list.
        c->gameObject().SetActive(true);
        s->switchOn = {&a->gameObject(), &b->gameObject()};
        Journal::lines().clear();
        Frames(2);
        // In the first frame the pass has reached s when a and b come on. The place of a is
        // already behind, so it waits for the next frame, while b and c are still ahead and run.
        // The second frame then has the full order a, s, b, c.
        EXPECT_THAT(Journal::lines(),
                    ElementsAre("s.Update", "a.OnEnable", "b.OnEnable", "b.Update", "c.Update", "a.Update",
                                "s.Update", "b.Update", "c.Update"));
    }
}

TEST_F(Lifecycle, AnObjectMovedUnderATemplateStopsUpdatingUntilItIsMovedOut) {
    GameObject* templ = Application::Current().world().NewObject("t", nullptr, true);
    GameObject* live = GameObject::Create("p");
    auto* r = GameObject::Create("a")->AddComponent<Recorder>();
    Frames(1);
    r->transform().SetParent(&templ->transform());
    Frames(1);
    // The count stays at 1 through the frame spent under the template, although nobody called
    // SetActive. Moving the object out is enough to bring the next update.
    EXPECT_EQ(r->updates, 1);
    r->transform().SetParent(&live->transform());
    Frames(1);
    EXPECT_EQ(r->updates, 2);
}

TEST_F(Lifecycle, AComponentThatSwitchesItsObjectOffWhileWakingRunsOnceItIsBackOn) {
    // Switches its object off while AddComponent is still waking it, so the component is awake but
    // must not be left among those that get updates.
    struct Shy : Recorder {
        void Awake() override { gameObject().SetActive(false); }
    };
    auto* go = GameObject::Create("a");
    auto* r = go->AddComponent<Shy>();
    Frames(2);
    EXPECT_EQ(r->updates + r->lateUpdates, 0);
    go->SetActive(true);
    Frames(2);
    // Two frames must give exactly two calls. A higher count would mean that the component was
    // listed twice, once on waking and once on reactivation.
    EXPECT_EQ(r->updates, 2);
    EXPECT_EQ(r->lateUpdates, 2);
}

TEST_F(Lifecycle, DeactivatingAParentDisablesTheChildrenAndReactivationDoesNotWakeAgain) {
    auto* parent = GameObject::Create("p");
    auto* child = GameObject::Create("c", &parent->transform());
    auto* r = child->AddComponent<Recorder>();
    parent->SetActive(false);
    EXPECT_FALSE(child->activeInHierarchy());
    // activeSelf is the child's own switch and stays on. activeInHierarchy also depends on the
    // parent, which is off here.
    EXPECT_TRUE(child->activeSelf());
    parent->SetActive(true);
    EXPECT_THAT(Journal::lines(), ElementsAre("r.Awake", "r.OnEnable", "r.OnDisable", "r.OnEnable"));
    (void)r;
}

TEST_F(Lifecycle, DisabledComponentWakesButIsNotEnabledOrUpdated) {
    auto* go = GameObject::Create("a");
    go->SetActive(false);
    auto* r = go->AddComponent<Recorder>();
    r->SetEnabled(false);
    go->SetActive(true);
    Frames(2);
    // Waking depends on the object being active, while OnEnable and Start also wait for the
    // component's own switch. Enabling it later therefore adds those two lines and no second
    // Awake.
    EXPECT_THAT(Journal::lines(), ElementsAre("r.Awake"));
    EXPECT_EQ(r->updates, 0);
    r->SetEnabled(true);
    Frames(1);
    EXPECT_THAT(Journal::lines(), ElementsAre("r.Awake", "r.OnEnable", "r.Start"));
    EXPECT_EQ(r->updates, 1);
}

TEST_F(Lifecycle, DestroyTakesEffectAtTheEndOfTheFrame) {
    auto* go = GameObject::Create("a");
    go->AddComponent<Recorder>();
    Ref<GameObject> ref(go);
    Destroy(go);
    EXPECT_TRUE(ref) << "still there until the frame ends";
    Frames(1);
    EXPECT_FALSE(ref);
    // The Start line shows that an object marked for destruction still takes part in the current
    // frame. It is then disabled before it is destroyed.
    EXPECT_THAT(Journal::lines(),
                ElementsAre("r.Awake", "r.OnEnable", "r.Start", "r.OnDisable", "r.OnDestroy"));
}

TEST_F(Lifecycle, DestroyImmediateTakesChildrenAndComponentsAtOnce) {
    auto* go = GameObject::Create("a");
    auto* child = GameObject::Create("b", &go->transform());
    Ref<Recorder> r(child->AddComponent<Recorder>());
    Ref<GameObject> childRef(child);
    DestroyImmediate(go);
    // No frame has run, so both references must be empty as soon as DestroyImmediate returns, even
    // though the call named the parent.
    EXPECT_FALSE(r);
    EXPECT_FALSE(childRef);
    EXPECT_TRUE(SceneManager::GetActiveScene().rootObjects().empty());
}

TEST_F(Lifecycle, DelayedDestroyWaitsForScaledTime) {
    auto* go = GameObject::Create("a");
    Ref<GameObject> ref(go);
    Destroy(go, 0.5f);
    // Twenty frames at 60 fps are about 0.33 s, short of the 0.5 s delay. The next twenty bring it
    // to about 0.67 s.
    Frames(20);
    EXPECT_TRUE(ref);
    Frames(20);
    EXPECT_FALSE(ref);
}

TEST_F(Lifecycle, RefToADestroyedObjectStaysEmptyWhenItsSlotIsReused) {
    auto* a = GameObject::Create("a");
    Ref<GameObject> old(a);
    DestroyImmediate(a);
    // Make many objects so the freed slot is certainly handed out again.
    std::vector<GameObject*> fresh;
    for (int i = 0; i < 8; ++i) fresh.push_back(GameObject::Create("n"));
    // The old reference must tell its own object from whatever now fills the slot. Matching on the
    // slot alone would make it point to one of the new objects.
    EXPECT_FALSE(old);
    EXPECT_EQ(old.get(), nullptr);
    for (GameObject* g : fresh) EXPECT_TRUE(Ref<GameObject>(g));
}

TEST_F(Lifecycle, ComponentAddedDuringUpdateStartsNextFrame) {
    struct Spawner : Component {
        Recorder* made = nullptr;
        void Update() override {
            if (!made) made = gameObject().AddComponent<Recorder>();
        }
    };
    auto* go = GameObject::Create("a");
    auto* s = go->AddComponent<Spawner>();
    Frames(1);
    ASSERT_NE(s->made, nullptr);
    // The new recorder sits out the rest of the frame that created it, although its place comes
    // after the spawner's.
    EXPECT_EQ(s->made->updates, 0);
    Frames(1);
    EXPECT_EQ(s->made->updates, 1);
}

TEST_F(Lifecycle, FixedStepsFollowScaledTimeAndStopAtTimeScaleZero) {
    auto* r = GameObject::Create("a")->AddComponent<Recorder>();
    Frames(60);  // one second at 60 fps: fifty steps of 0.02 s
    // A frame of 1/60 s is no whole multiple of the 0.02 s step, so rounding may move the count by
    // one.
    EXPECT_NEAR(r->fixedUpdates, 50, 1);
    Time::SetTimeScale(0);
    int before = r->fixedUpdates;
    Frames(60);
    EXPECT_EQ(r->fixedUpdates, before);
    // Update keeps running at time scale zero, 60 frames before and 60 after, while the fixed
    // steps stand still.
    EXPECT_EQ(r->updates, 120);
}

TEST_F(Lifecycle, SetParentKeepsWorldPlacementOrLocalValues) {
    auto* p = GameObject::Create("p");
    p->transform().SetPosition({10, 0, 0});
    p->transform().SetRotation(Quaternion::Euler(0, 90, 0));
    auto* c = GameObject::Create("c");
    c->transform().SetPosition({10, 0, 5});
    // Passing true rewrites the local values so that c stays at (10, 0, 5) although its new parent
    // is moved and turned.
    c->transform().SetParent(&p->transform(), true);
    EXPECT_NEAR(c->transform().position().z, 5, 1e-4);
    EXPECT_NEAR(c->transform().position().x, 10, 1e-4);
    auto* d = GameObject::Create("d");
    d->transform().SetLocalPosition({0, 0, 1});
    // Passing false keeps the local (0, 0, 1), which the parent turns into (1, 0, 0) and shifts to
    // (11, 0, 0).
    d->transform().SetParent(&p->transform(), false);
    // Yaw 90 turns local forward into world right.
    EXPECT_NEAR(d->transform().position().x, 11, 1e-4);
    EXPECT_NEAR(d->transform().forward().x, 1, 1e-4);
}

TEST_F(Lifecycle, ComponentMayDestroyItsObjectAtOnceWhileWaking) {
    struct SelfDestroyer : Component {
        void Awake() override { DestroyImmediate(&gameObject()); }
        void Update() override {}
    };
    auto* go = GameObject::Create("a");
    Ref<GameObject> ref(go);
    // The object is gone by the time AddComponent returns, so the result is not kept.
    go->AddComponent<SelfDestroyer>();
    EXPECT_FALSE(ref);
    auto* parent = GameObject::Create("p");
    parent->SetActive(false);
    auto* child = GameObject::Create("c", &parent->transform());
    child->AddComponent<SelfDestroyer>();
    auto* other = child->AddComponent<Recorder>();
    Ref<Recorder> otherRef(other);
    // Here the waking comes from the parent's activation, with a recorder waiting on the same
    // child. The walk over children and components must survive losing both halfway, and the
    // frames below would show a stale entry left in a list.
    parent->SetActive(true);
    EXPECT_FALSE(otherRef);
    Frames(2);
    EXPECT_EQ(parent->transform().childCount(), 0);
}

TEST_F(Lifecycle, AThrowingCallbackIsLoggedWithItsComponentObjectAndCallbackAndTheFrameGoesOn) {
    struct Case {
        const char* in;
        bool destroyFirst;
        bool nonStandard;
        const char* line;
    };
    // The last case expects no names in its line, because the component and its object are gone
    // before the exception is caught.
    const Case cases[] = {
        {"Update", false, false, "Thrower on \"tower\": Update threw: boom"},
        {"Start", false, true, "Thrower on \"tower\": Start threw an unknown exception"},
        {"Awake", true, false, "a component that destroyed itself: Awake threw: boom"},
    };
    for (const Case& c : cases) {
        log.Clear();
        auto* go = GameObject::Create("tower");
        // Kept inactive until the fields are set, since Awake would otherwise run inside
        // AddComponent, before it knows what to throw.
        go->SetActive(false);
        auto* t = go->AddComponent<Thrower>();
        t->in = c.in;
        t->destroyFirst = c.destroyFirst;
        t->throwNonStandard = c.nonStandard;
        auto* r = go->AddComponent<Recorder>();
        go->SetActive(true);
        Frames(1);
        EXPECT_THAT(log.Texts(LogLevel::Error), ElementsAre(c.line)) << c.in;
        // The object took t and r with it, so neither pointer may be used past this point.
        if (c.destroyFirst) continue;
        EXPECT_EQ(r->updates, 1) << "the next component still runs";
        // A Thrower left alive could log again during the next case, which expects exactly one
        // error.
        DestroyImmediate(go);
    }
}
