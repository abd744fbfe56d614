/*
 * Owns the game objects and takes their components through waking, starting, frame callbacks and
 * destruction. A woken component waits in pending_ until RunStarts merges it into lists sorted by
 * execution order and then sequence, which the fixed, update and late passes walk; RunStarts
 * therefore has to run before a new component can get its first update. Callbacks may change the
 * world while a list is walked, so a component that leaves only empties its entry, and the entries
 * are compacted once no pass is running. For the same reason code that calls out holds a Ref and
 * looks again afterwards.
 */
#include "engine/core/World.h"

#include <algorithm>
#include <cassert>
#include <exception>
#include <utility>

#include "engine/core/Application.h"
#include "engine/core/Borrowed.h"
#include "engine/core/Log.h"
#include "engine/core/RoutineScheduler.h"

namespace engine::internal {
namespace {
// `<Type> on "<object>": <callback> threw: <what>`. The callback may have destroyed its own component,
// so only the id taken before the call is trusted to tell whether it is still there.
void LogThrown(ObjectTable::Id id, const char* callback, const char* what) {
    const std::string thrown =
        std::string(callback) + " threw" + (what ? std::string(": ") + what : " an unknown exception");
    if (const auto* c = static_cast<const Component*>(ObjectTable::Lookup(id)))
        Log::Error(c->type().name + " on \"" + c->gameObject().name + "\": " + thrown);
    else
        Log::Error("a component that destroyed itself: " + thrown);
}

// Runs one callback; a throw is logged and the frame goes on. Taking the id is all it costs up front.
template <class F>
void Guarded(Component& c, const char* callback, F&& f) {
    const ObjectTable::Id id = c.id();
    try {
        // Callers set awoken_, enableCalled_, started_ or destroyed_ before coming here, so a
        // callback that threw is not run a second time for the same change.
        f();
    } catch (const std::exception& e) {
        LogThrown(id, callback, e.what());
    } catch (...) {
        LogThrown(id, callback, nullptr);
    }
}

void CollectTree(GameObject& go, std::vector<GameObject*>& out) {
    // Parents come before their children in the result.
    out.push_back(&go);
    for (Transform* child : go.transform().children()) CollectTree(child->gameObject(), out);
}

bool EntryLess(int order, uint64_t seq, int order2, uint64_t seq2) {
    // Lower orders run first, and equal orders run in the sequence the components were attached.
    // Sequences are drawn from one counter, so two components never tie.
    return order != order2 ? order < order2 : seq < seq2;
}

// The first entry of a list, sorted in execution order, that is not before (order, sequence).
template <class Entries>
auto PlaceOf(Entries& list, int order, uint64_t sequence) {
    // A binary search over the keys stored in the entries. Emptied entries keep their keys, so the
    // list stays searchable while it has holes.
    return std::partition_point(list.begin(), list.end(), [&](const auto& e) {
        return EntryLess(e.order, e.sequence, order, sequence);
    });
}

// The callback that puts a component in each list.
constexpr uint32_t kFrameBits[] = {0, kCallFixedUpdate, kCallUpdate, kCallLateUpdate};
}  // namespace

World::World() {
    activeOwned_ = std::make_unique<Scene>();
    active_ = activeOwned_.get();
    active_->name = "Untitled";
    persistent_.name = "DontDestroyOnLoad";
}

World::~World() { DestroyEverything(); }

void World::DestroyEverything() {
    // Callbacks no longer run: the world is going away.
    for (auto& list : lists_) list.clear();
    pending_.clear();
    while (!objects_.empty()) {
        // Taken out of objects_ before it is freed, so destructors run against a list that no
        // longer holds the object.
        std::unique_ptr<GameObject> go = std::move(objects_.back());
        objects_.pop_back();
        go.reset();
    }
    active_->roots_.clear();
    persistent_.roots_.clear();
}

GameObject* World::NewObject(const std::string& name, Transform* parent, bool isTemplate,
                             size_t componentRoom, size_t childRoom) {
    auto owned = std::unique_ptr<GameObject>(new GameObject());
    GameObject* go = owned.get();
    go->name = name;
    // The object's own place in objects_, which lets Free remove it without a search.
    go->worldIndex_ = objects_.size();
    objects_.push_back(std::move(owned));
    auto t = std::unique_ptr<Transform>(new Transform());
    go->transform_ = t.get();
    t->gameObject_ = go;
    t->transform_ = t.get();
    t->type_ = &TypeInfo<Transform>();
    t->sequence_ = nextSequence_++;
    // A transform has nothing to wake, and WakeTrees passes over it.
    t->awoken_ = true;
    t->children_.reserve(childRoom);
    go->components_.reserve(componentRoom);
    go->components_.push_back(std::move(t));
    go->isTemplate_ = isTemplate;
    // A parent decides scene, template state and activity, overriding isTemplate. A template
    // without a parent belongs to no scene and is in no root list.
    if (parent) {
        go->scene_ = parent->gameObject().scene_;
        go->isTemplate_ = parent->gameObject().isTemplate_;
        go->transform_->parent_ = parent;
        go->chainActive_ = parent->gameObject().chainActive_;
        parent->children_.push_back(go->transform_);
    } else if (!isTemplate) {
        go->scene_ = active_;
        active_->AddRoot(go);
    }
    return go;
}

void World::AttachComponent(GameObject& go, std::unique_ptr<Component> c, const ComponentType& type) {
    Component* raw = c.get();
    raw->gameObject_ = &go;
    raw->transform_ = go.transform_;
    raw->type_ = &type;
    raw->sequence_ = nextSequence_++;
    go.components_.push_back(std::move(c));
    // The component is attached but stays asleep; WakeTrees wakes it later, when its object
    // becomes active.
    if (go.isTemplate_ || building() || !go.activeInHierarchy()) return;
    Ref<Component> ref(raw);
    // Set before Awake, so that enabling or disabling from inside Awake already goes through
    // OnComponentEnabledChanged.
    raw->awoken_ = true;
    Guarded(*raw, "Awake", [&] { raw->Awake(); });
    if (!ref) return;  // destroyed itself while waking
    List(raw);
    // Awake may have disabled or destroyed the component, switched its object off, or already
    // brought on OnEnable; enableCalled_ keeps that to one call per enabling.
    if (raw->enabled_ && !raw->destroyed_ && go.activeInHierarchy() && !raw->enableCalled_) {
        raw->enableCalled_ = true;
        Guarded(*raw, "OnEnable", [&] { raw->OnEnable(); });
    }
}

// Gathers the components first and calls them afterwards, because a callback may add, destroy or
// move objects in the very trees being walked. Each component gets Awake and then OnEnable before
// the next one in execution order is woken.
void World::WakeTrees(std::span<GameObject* const> roots) {
    Borrowed<std::vector<GameObject*>> objsList;
    std::vector<GameObject*>& objs = *objsList;
    for (GameObject* r : roots)
        if (r) CollectTree(*r, objs);
    Borrowed<std::vector<Ref<Component>>> batchList;
    std::vector<Ref<Component>>& batch = *batchList;
    for (GameObject* go : objs) {
        if (!go->activeInHierarchy()) continue;
        for (auto& c : go->components_)
            if (c.get() != go->transform_ && (!c->awoken_ || (c->enabled_ && !c->enableCalled_)))
                batch.push_back(c.get());
    }
    // Sequences differ from component to component, so this order has no ties to keep stable.
    std::sort(batch.begin(), batch.end(), [](const Ref<Component>& a, const Ref<Component>& b) {
        return EntryLess(a->type().executionOrder, a->sequence_, b->type().executionOrder, b->sequence_);
    });
    for (auto& ref : batch) {
        Component* c = ref.get();
        // An earlier callback in the batch may have destroyed this component or switched its
        // object off; it then stays asleep until the next activation.
        if (!c || c->destroyed_ || !c->gameObject_->activeInHierarchy()) continue;
        if (!c->awoken_) {
            c->awoken_ = true;
            Guarded(*c, "Awake", [&] { c->Awake(); });
            if (!ref) continue;  // destroyed itself while waking
            List(c);
        }
        if (c->enabled_ && !c->destroyed_ && c->gameObject_->activeInHierarchy() && !c->enableCalled_) {
            c->enableCalled_ = true;
            Guarded(*c, "OnEnable", [&] { c->OnEnable(); });
        }
    }
}

void World::OnActivated(GameObject& go) {
    if (go.isTemplate_ || building()) return;
    GameObject* root = &go;
    WakeTrees(std::span(&root, 1));
}

void World::OnDeactivated(GameObject& go) {
    if (go.isTemplate_ || building()) return;
    Borrowed<std::vector<GameObject*>> objsList;
    std::vector<GameObject*>& objs = *objsList;
    CollectTree(go, objs);
    Borrowed<std::vector<Ref<Component>>> batchList;
    std::vector<Ref<Component>>& batch = *batchList;
    for (GameObject* o : objs)
        for (auto& c : o->components_) batch.push_back(c.get());
    for (auto& ref : batch) {
        Component* c = ref.get();
        if (!c) continue;
        // Activity is asked again for each component, as an earlier OnDisable may have switched
        // the object back on.
        if (c->enableCalled_ && !c->gameObject_->activeInHierarchy()) {
            c->enableCalled_ = false;
            Guarded(*c, "OnDisable", [&] { c->OnDisable(); });
        }
        // Looked up afresh, since OnDisable may have destroyed the component. Routines stop even
        // for a component that was disabled and so got no OnDisable.
        if ((c = ref.get()) && c->routineCount_ > 0 && !c->gameObject_->activeInHierarchy())
            Application::Current().routines().StopAll(*c);
    }
}

void World::OnComponentEnabledChanged(Component& c) {
    // Before Awake a change of enabled_ calls nothing; WakeTrees reads the flag when it wakes the
    // component.
    if (!c.awoken_ || c.destroyed_ || building()) return;
    if (c.enabled_ && c.gameObject_->activeInHierarchy() && !c.enableCalled_) {
        c.enableCalled_ = true;
        Guarded(c, "OnEnable", [&] { c.OnEnable(); });
    } else if (!c.enabled_ && c.enableCalled_) {
        // Only OnDisable follows here: disabling a component leaves its routines running, while
        // deactivating its object stops them.
        c.enableCalled_ = false;
        Guarded(c, "OnDisable", [&] { c.OnDisable(); });
    }
}

// Moves the components of this one object out of the frame lists when it becomes inactive and back
// in when it becomes active. This is what lets ForEachListed skip the activity check.
void World::ChainActiveChanged(GameObject& go) {
    const bool parked = !go.activeInHierarchy();
    for (auto& owned : go.components_) {
        Component* c = owned.get();
        if (!c->listed_ || c->parked_ == parked) continue;
        c->parked_ = parked;
        if (c->awaitingMerge_) continue;  // the merge leaves it out, or puts it in
        // Begins after the starting list, which keeps inactive components and has RunStarts check
        // their activity itself.
        for (int kind = kFixed; kind < kListKinds; ++kind)
            if (c->type_->callbacks & kFrameBits[kind]) parked ? Delist(kind, c) : Relist(kind, c);
    }
}

void World::Delist(int kind, Component* c) {
    std::vector<Entry>& list = lists_[kind];
    auto it = PlaceOf(list, c->type_->executionOrder, c->sequence_);
    // The search gives the next entry when c is not in this list, or an already emptied one, so
    // the pointer is compared before anything is cleared.
    if (it != list.end() && it->component == c) {
        it->component = nullptr;
        needsCompact_ = true;
    }
}

void World::Relist(int kind, Component* c) {
    std::vector<Entry>& list = lists_[kind];
    const int order = c->type_->executionOrder;
    // The component returns to the place its order and sequence give it, however long it was away.
    auto it = PlaceOf(list, order, c->sequence_);
    // Its emptied entry is still there until the lists are compacted.
    if (it != list.end() && it->order == order && it->sequence == c->sequence_) {
        it->component = c;
        return;
    }
    // Kept as an index because the insertion invalidates the iterator.
    const size_t at = static_cast<size_t>(it - list.begin());
    list.insert(it, {order, c->sequence_, c});
    // A pass over this list is running, so its index and end must follow the shift. With the
    // cursor at 3 of 8, an insertion at 1 moves them to 4 and 9, and the current component is not
    // run twice; an insertion at 5 only moves the end, and the pass still reaches it.
    if (cursor_[kind]) {
        // Put back where the pass has been, it waits for the next frame, as it would have in its old place.
        if (at <= *cursor_[kind]) ++*cursor_[kind];
        ++*end_[kind];
    }
}

void World::List(Component* c) {
    constexpr uint32_t frameBits = kCallStart | kCallFixedUpdate | kCallUpdate | kCallLateUpdate;
    if (c->listed_ || (c->type_->callbacks & frameBits) == 0) {
        // Without a start or frame callback there is nothing to wait for, so the component counts
        // as started at once and enters no list.
        c->started_ = c->started_ || (c->type_->callbacks & frameBits) == 0;
        return;
    }
    c->listed_ = true;
    // Until the merge, ChainActiveChanged only updates parked_, as there are no list entries to
    // edit yet.
    c->awaitingMerge_ = true;
    // Its own Awake may have switched its object off.
    c->parked_ = !c->gameObject_->activeInHierarchy();
    pending_.push_back({c->type_->executionOrder, c->sequence_, c});
}

void World::Unlist(Component* c) {
    if (!c->listed_) return;
    c->listed_ = false;
    c->awaitingMerge_ = false;
    c->parked_ = false;
    // Entries hold plain pointers, so both the waiting ones and those in the lists must be emptied
    // before the component is freed.
    for (auto& e : pending_)
        if (e.component == c) e.component = nullptr;
    for (int kind = 0; kind < kListKinds; ++kind) Delist(kind, c);
}

void World::MergePending() {
    // Must come first: the code below reads through e.component for each pending entry.
    std::erase_if(pending_, [](const Entry& e) { return e.component == nullptr; });
    if (pending_.empty()) return;
    auto less = [](const Entry& a, const Entry& b) {
        return EntryLess(a.order, a.sequence, b.order, b.sequence);
    };
    std::sort(pending_.begin(), pending_.end(), less);
    for (int kind = 0; kind < kListKinds; ++kind) {
        std::vector<Entry>& list = lists_[kind];
        // Both runs are sorted; they merge into the spare list, which keeps its room for the next merge.
        merging_.clear();
        merging_.reserve(list.size() + pending_.size());
        auto add = [&](const Entry& e) {
            // The starting list takes every new component, even an inactive one. A frame list
            // takes only those with its callback that are not parked; a parked one enters through
            // Relist when its object becomes active.
            if (kind == kStarting ||
                ((e.component->type_->callbacks & kFrameBits[kind]) != 0 && !e.component->parked_))
                merging_.push_back(e);
        };
        size_t a = 0, b = 0;
        while (a < list.size() || b < pending_.size()) {
            // Emptied entries of the old list are carried along by their keys. Orders 0 and 10
            // merged with a pending 5 give 0, 5, 10.
            if (b == pending_.size() || (a < list.size() && less(list[a], pending_[b])))
                merging_.push_back(list[a++]);
            else
                add(pending_[b++]);
        }
        list.swap(merging_);
    }
    // From here on ChainActiveChanged edits the lists directly for these components.
    for (const Entry& e : pending_) e.component->awaitingMerge_ = false;
    pending_.clear();
}

template <class F>
void World::ForEachListed(ListKind kind, F&& f) {
    // While this is above zero no list is compacted, which would shift entries under the running
    // index.
    ++iterating_;
    const std::vector<Entry>& list = lists_[kind];
    // The walk goes by index, since Relist may insert and move the list's storage.
    size_t i = 0, n = list.size();
    // Publishes this pass's index and end so that Relist can correct them. A nested pass over the
    // same list puts the outer one's pointers back when it ends.
    size_t* outerCursor = std::exchange(cursor_[kind], &i);
    size_t* outerEnd = std::exchange(end_[kind], &n);
    for (; i < n; ++i) {
        Component* c = list[i].component;
        // isActiveAndEnabled, spelt out: this runs for every listed component of every frame. Those of
        // inactive objects are parked out of the lists, so their objects need not be looked at.
        if (!c || !c->started_ || !c->enabled_ || c->destroyed_) continue;
        assert(c->gameObject_->activeInHierarchy());
        f(c);
    }
    cursor_[kind] = outerCursor;
    end_[kind] = outerEnd;
    --iterating_;
}

void World::RunStarts() {
    MergePending();
    ++iterating_;
    std::vector<Entry>& list = lists_[kStarting];
    // Components woken by a Start go to pending_, not to this list, so their own Start waits for
    // the next RunStarts.
    size_t n = list.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = list[i].component;
        if (!c || c->started_ || !c->isActiveAndEnabled()) continue;
        // Set even without a Start callback, because ForEachListed passes over components that
        // have not started.
        c->started_ = true;
        if (c->type_->callbacks & kCallStart) Guarded(*c, "Start", [&] { c->Start(); });
    }
    --iterating_;
    // Components that started (or went) leave the list; inactive ones wait for their first active frame.
    if (iterating_ == 0)
        std::erase_if(list, [](const Entry& e) { return e.component == nullptr || e.component->started_; });
}

void World::RunFixedUpdate() {
    ForEachListed(kFixed, [](Component* c) { Guarded(*c, "FixedUpdate", [&] { c->FixedUpdate(); }); });
}
void World::RunUpdate() {
    ForEachListed(kUpdating, [](Component* c) { Guarded(*c, "Update", [&] { c->Update(); }); });
}
void World::RunLateUpdate() {
    ForEachListed(kLate, [](Component* c) { Guarded(*c, "LateUpdate", [&] { c->LateUpdate(); }); });
}

void World::DeliverTrigger(Component& c, Collider& other) {
    if (!c.isActiveAndEnabled() || (c.type_->callbacks & kCallTrigger) == 0) return;
    Guarded(c, "OnTriggerEnter", [&] { c.OnTriggerEnter(other); });
}

void World::DeliverTriggerExit(Component& c, Collider& other) {
    if (!c.isActiveAndEnabled() || (c.type_->callbacks & kCallTriggerExit) == 0) return;
    Guarded(c, "OnTriggerExit", [&] { c.OnTriggerExit(other); });
}

void World::QueueDestroy(GameObject* go, double atTime) {
    if (!go) return;
    // The time is absolute, on the same clock as the `now` given to ProcessDestroyQueue. Zero or
    // less means the next time the queue is processed.
    if (atTime > 0)
        delayedDestroys_.push_back({go, atTime});
    else
        destroyObjects_.push_back(go);
}

void World::QueueDestroy(Component* c) {
    if (c) destroyComponents_.push_back(c);
}

void World::ProcessDestroyQueue(double now) {
    for (auto it = delayedDestroys_.begin(); it != delayedDestroys_.end();) {
        // An object due at 5.0 goes in the first call whose `now` is 5.0 or later.
        if (it->time <= now) {
            destroyObjects_.push_back(it->go);
            it = delayedDestroys_.erase(it);
        } else {
            ++it;
        }
    }
    // OnDestroy may destroy more; keep going until nothing is queued.
    while (!destroyObjects_.empty() || !destroyComponents_.empty()) {
        // Swapped with lists kept from frame to frame, so that steady destroying allocates nothing.
        destroyingComponents_.swap(destroyComponents_);
        // Callbacks may queue more while this runs; those land in the other list, so the one being
        // walked does not grow. An object or component queued twice is gone by its second turn,
        // and its Ref gives null.
        for (auto& c : destroyingComponents_)
            if (Component* p = c.get()) DestroyNow(p);
        destroyingComponents_.clear();
        destroyingObjects_.swap(destroyObjects_);
        for (auto& o : destroyingObjects_)
            if (GameObject* p = o.get()) DestroyNow(p);
        destroyingObjects_.clear();
    }
    // Called from inside a pass, this leaves the holes for a later call; needsCompact_ stays set
    // until then.
    if (needsCompact_ && iterating_ == 0) {
        for (auto& list : lists_) std::erase_if(list, [](const Entry& e) { return e.component == nullptr; });
        needsCompact_ = false;
    }
}

// Runs OnDisable, stops the routines, runs OnDestroy, then removes the component from the lists
// and frees it. After each callback the Ref tells whether the component is still there to go on
// with.
void World::DestroyNow(Component* c) {
    if (!c || c->destroyed_) return;
    if (c == c->gameObject_->transform_) {
        Log::Error("Destroying the Transform of '" + c->gameObject_->name + "' is not allowed.");
        return;
    }
    Ref<Component> ref(c);
    if (c->enableCalled_) {
        c->enableCalled_ = false;
        Guarded(*c, "OnDisable", [&] { c->OnDisable(); });
    }
    if (!ref) return;
    if (c->routineCount_ > 0) Application::Current().routines().StopAll(*c);
    // Set before OnDestroy, so destroying the component again from inside it returns at once.
    c->destroyed_ = true;
    // A component that never woke gets no OnDestroy either.
    if (c->awoken_) Guarded(*c, "OnDestroy", [&] { c->OnDestroy(); });
    if (!ref) return;
    // Must precede the erase below, which frees the component the entries point to.
    Unlist(c);
    auto& v = c->gameObject_->components_;
    // Searched only now, because the callbacks may have changed the object's component list.
    auto it = std::find_if(v.begin(), v.end(), [c](auto& p) { return p.get() == c; });
    if (it != v.end()) v.erase(it);
}

// Takes down the whole tree under the object. Every OnDisable runs before the first OnDestroy, and
// the objects are freed only after both rounds.
void World::DestroyNow(GameObject* go) {
    if (!go || go->destroyQueued_) return;
    Ref<GameObject> ref(go);
    Borrowed<std::vector<GameObject*>> treeList;
    std::vector<GameObject*>& tree = *treeList;
    CollectTree(*go, tree);
    // Marked before any callback runs, so a callback that destroys an object of this tree again
    // does nothing.
    for (GameObject* o : tree) o->destroyQueued_ = true;
    Borrowed<std::vector<Ref<Component>>> compsList;
    std::vector<Ref<Component>>& comps = *compsList;
    for (GameObject* o : tree)
        for (auto& c : o->components_)
            if (c.get() != o->transform_) comps.push_back(c.get());
    for (auto& r : comps) {
        Component* c = r.get();
        if (c && c->enableCalled_) {
            c->enableCalled_ = false;
            Guarded(*c, "OnDisable", [&] { c->OnDisable(); });
        }
        if ((c = r.get()) && c->routineCount_ > 0) Application::Current().routines().StopAll(*c);
    }
    for (auto& r : comps) {
        Component* c = r.get();
        if (!c || c->destroyed_) continue;
        // Also keeps a component that a callback destroys on its own from getting a second
        // OnDestroy.
        c->destroyed_ = true;
        if (c->awoken_) Guarded(*c, "OnDestroy", [&] { c->OnDestroy(); });
    }
    if (!ref) return;
    Forget(go);
    Free(go);
}

// Unlinks only the top object from its parent or its scene's roots; the links below it are undone
// by Free.
void World::Forget(GameObject* go) {
    Transform& t = go->transform();
    if (t.parent_) {
        auto& v = t.parent_->children_;
        v.erase(std::find(v.begin(), v.end(), &t));
        t.parent_ = nullptr;
        // The chain above has changed, so the kept world placement must not count as current.
        t.Touch();
    } else if (go->scene_) {
        go->scene_->RemoveRoot(go);
    }
}

void World::Free(GameObject* go) {
    // Children go first, so nothing is left pointing at a freed parent.
    while (!go->transform_->children_.empty()) {
        GameObject* child = &go->transform_->children_.back()->gameObject();
        go->transform_->children_.pop_back();
        child->transform_->parent_ = nullptr;
        child->transform_->Touch();
        Free(child);
    }
    for (auto& c : go->components_) Unlist(c.get());
    size_t idx = go->worldIndex_;
    // The last object fills the gap, so removal costs the same at any place: freeing index 1 of
    // five moves the object at 4 to 1 and corrects its worldIndex_. The order of objects_ is
    // therefore not the order of creation.
    std::unique_ptr<GameObject> owned = std::move(objects_[idx]);
    if (idx != objects_.size() - 1) {
        objects_[idx] = std::move(objects_.back());
        objects_[idx]->worldIndex_ = idx;
    }
    objects_.pop_back();
    // Freed last, when objects_ and its indices are consistent again.
    owned.reset();
}

Scene* World::NewActiveScene(const std::string& name, const std::string& path, int buildIndex) {
    // This frees the previous active Scene, so its objects must have been destroyed or moved to
    // the persistent scene beforehand; their scene_ would otherwise point to freed memory.
    activeOwned_ = std::make_unique<Scene>();
    active_ = activeOwned_.get();
    active_->name = name;
    active_->path = path;
    active_->buildIndex = buildIndex;
    return active_;
}

void World::UnloadActiveScene() {
    // A copy, since destroying a root takes it out of roots_. Refs, since a callback may destroy a
    // root whose turn has not come.
    std::vector<Ref<GameObject>> roots(active_->roots_.begin(), active_->roots_.end());
    for (auto& r : roots)
        if (GameObject* go = r.get()) DestroyNow(go);
    active_->loaded_ = false;
}

void World::MoveToPersistent(GameObject* go) {
    // The whole tree moves even when `go` is a child deep inside it, because a tree belongs to one
    // scene.
    GameObject* root = &go->transform().root()->gameObject();
    if (root->scene_ == &persistent_ || root->isTemplate_) return;
    if (root->scene_) root->scene_->RemoveRoot(root);
    std::vector<GameObject*> tree;
    CollectTree(*root, tree);
    for (GameObject* o : tree) o->scene_ = &persistent_;
    persistent_.AddRoot(root);
    root->dontDestroyOnLoad_ = true;
}

// Includes transforms and the components of inactive objects, but nothing from templates or from
// trees being destroyed. The pointers are plain, so they hold only until something is destroyed.
std::vector<Component*> World::LiveComponents() const {
    std::vector<Component*> out;
    for (auto& go : objects_) {
        if (go->isTemplate_ || go->destroyQueued_) continue;
        for (auto& c : go->components_) out.push_back(c.get());
    }
    return out;
}

}  // namespace engine::internal
