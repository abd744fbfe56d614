/*
 * Keeps the activity state of game objects, hands creation and destruction to the World of the
 * current Application, and copies whole object trees. Activity is cached: SetActive flips an
 * object's own flag, RefreshChainActive carries the result down the tree, and
 * HierarchyActivityChanged reports to the world when the effective state has flipped. Copying
 * takes two passes: CloneTree builds objects and components and notes source and copy in a
 * CopyPlan, then CloneWithFields copies the fields with references remapped. InstantiateImpl
 * brackets both with BeginBuild and EndBuild, places the copy, and wakes it last.
 */
#include "engine/core/GameObject.h"

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Borrowed.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"

namespace engine {

GameObject::GameObject() = default;
GameObject::~GameObject() {
    // Components before the transform: a component may still look at its placement.
    while (components_.size() > 1) components_.pop_back();
    // The loop above pops from the back, so components go in reverse order of the list and only
    // the first one is left for this call.
    components_.clear();
}

GameObject* GameObject::Create(const std::string& name, Transform* parent) {
    return Application::Current().world().NewObject(name, parent, false);
}

// Recomputes the cached flag from this object's own flag and its parent's cached one, so the
// parent must be up to date first. The recursion keeps to that by setting chainActive_ before it
// visits the children. A child that is switched off itself stops the walk there, since its value
// stays false either way.
void GameObject::RefreshChainActive() {
    const Transform* parent = transform_->parent();
    const bool now = activeSelf_ && (!parent || parent->gameObject().chainActive_);
    if (now == chainActive_) return;  // the children follow this object alone: already right
    chainActive_ = now;
    TellWorldActivity();
    for (Transform* child : transform_->children()) child->gameObject().RefreshChainActive();
}

// Does nothing when no Application exists, so flags can still change then.
void GameObject::TellWorldActivity() {
    if (Application* app = Application::CurrentOrNull()) app->world().ChainActiveChanged(*this);
}

Scene* GameObject::scene() const { return scene_; }

void GameObject::SetActive(bool value) {
    if (activeSelf_ == value) return;
    // Read before the flag changes, because RefreshChainActive overwrites the cached value that
    // the comparison needs. Under an inactive parent both readings are false, and neither
    // OnActivated nor OnDeactivated is called.
    bool was = activeInHierarchy();
    activeSelf_ = value;
    RefreshChainActive();
    HierarchyActivityChanged(was);
}

// Templates and objects already queued for destruction get no activation calls.
void GameObject::HierarchyActivityChanged(bool wasActive) {
    if (isTemplate_ || destroyQueued_) return;
    Application* app = Application::CurrentOrNull();
    if (!app) return;
    bool now = activeInHierarchy();
    if (wasActive && !now) app->world().OnDeactivated(*this);
    if (!wasActive && now) app->world().OnActivated(*this);
}

void GameObject::Attach(std::unique_ptr<Component> c, const ComponentType& type) {
    Application::Current().world().AttachComponent(*this, std::move(c), type);
}

// A registered type without a create function also gives nullptr. The raw pointer is taken before
// ownership moves into Attach.
Component* GameObject::AddComponent(const std::string& typeName) {
    const ComponentType* type = internal::FindComponentType(typeName);
    if (!type || !type->create) return nullptr;
    std::unique_ptr<Component> c = type->create();
    Component* raw = c.get();
    Attach(std::move(c), *type);
    return raw;
}

// Adding a root twice leaves the list unchanged, and RemoveRoot ignores an object that is not in
// it.
void Scene::AddRoot(GameObject* obj) {
    if (std::find(roots_.begin(), roots_.end(), obj) == roots_.end()) roots_.push_back(obj);
}
void Scene::RemoveRoot(GameObject* obj) { std::erase(roots_, obj); }

void Destroy(GameObject* obj, float delaySeconds) {
    if (!obj) return;
    auto& app = Application::Current();
    if (obj->isTemplate()) {
        Log::Error("Destroying templates is not permitted; destroy a copy made by Instantiate.");
        return;
    }
    // The queue takes a point in time, not a duration: at time 12 a delay of 1.5 passes 13.5. A
    // zero or negative delay passes 0.0.
    app.world().QueueDestroy(obj, delaySeconds > 0 ? app.time().time + delaySeconds : 0.0);
}
void Destroy(Component* component) {
    if (component) Application::Current().world().QueueDestroy(component);
}
void DestroyImmediate(GameObject* obj) {
    if (obj) Application::Current().world().DestroyNow(obj);
}
void DestroyImmediate(Component* component) {
    if (component) Application::Current().world().DestroyNow(component);
}
void DontDestroyOnLoad(GameObject* obj) {
    if (obj) Application::Current().world().MoveToPersistent(obj);
}

// Looks only at Transform components, so an object is tested through its transform and not once
// for every component it carries. The first match in the world's list wins when names repeat.
GameObject* FindGameObject(const std::string& name) {
    for (Component* c : internal::AllComponents())
        if (dynamic_cast<Transform*>(c) && c->gameObject().name == name &&
            c->gameObject().activeInHierarchy())
            return &c->gameObject();
    return nullptr;
}

namespace internal {

std::vector<Component*> AllComponents() { return Application::Current().world().LiveComponents(); }

namespace {
// What one copy maps: every source object and component to its copy, and the component pairs whose
// fields are copied once the tree stands.
struct CopyPlan {
    std::vector<std::pair<Object*, Object*>> map;  // sorted by source before it is read
    // Transforms are left out, since CloneTree copies their local placement itself.
    std::vector<std::pair<const Component*, Component*>> pairs;
    void clear() {
        map.clear();
        pairs.clear();
    }
};

GameObject* CloneTree(const GameObject& src, Transform* parent, World& world, CopyPlan& plan) {
    Transform& st = src.transform();
    GameObject* dst = world.NewObject(src.name, parent, false, src.components().size(), st.children().size());
    dst->layer = src.layer;
    dst->tag = src.tag;
    dst->SetActive(src.activeSelf());
    Transform& dt = dst->transform();
    dt.SetLocalPosition(st.localPosition());
    dt.SetLocalRotation(st.localRotation());
    dt.SetLocalScale(st.localScale());
    plan.map.emplace_back(const_cast<GameObject*>(&src), dst);
    plan.map.emplace_back(&st, &dt);
    for (auto& c : src.components()) {
        // The new object already has its own transform, which was filled in above.
        if (c.get() == &st) continue;
        const ComponentType& type = c->type();
        if (!type.create) {
            Log::Error("Instantiate: component " + type.name + " on '" + src.name + "' cannot be copied");
            continue;
        }
        std::unique_ptr<Component> copy = type.create();
        Component* raw = copy.get();
        // Set before attaching, so the world receives the component with its enabled flag already
        // matching the source.
        copy->SetEnabled(c->enabled());
        world.AttachComponent(*dst, std::move(copy), type);
        plan.map.emplace_back(c.get(), raw);
        plan.pairs.push_back({c.get(), raw});
    }
    for (Transform* child : st.children()) CloneTree(child->gameObject(), &dt, world, plan);
    return dst;
}

GameObject* CloneWithFields(const GameObject& original, Transform* parent, World& world) {
    // Lent: a pool growing copies the same templates over and over, and the plan's lists keep their room.
    Borrowed<CopyPlan> borrowed;
    CopyPlan& plan = *borrowed;
    GameObject* copy = CloneTree(original, parent, world, plan);
    // The lookup below is a binary search by source address, so the plan must be sorted after the
    // last entry is added.
    std::sort(plan.map.begin(), plan.map.end());
    CopyContext ctx;
    ctx.remap = [&plan](Object* o) -> Object* {
        auto it =
            std::lower_bound(plan.map.begin(), plan.map.end(), o,
                             [](const std::pair<Object*, Object*>& e, Object* key) { return e.first < key; });
        // An object outside the copied tree maps to itself, so a reference to something elsewhere
        // in the scene is shared by original and copy.
        return it == plan.map.end() || it->first != o ? o : it->second;
    };
    // Runs only once the whole tree exists, because a field may refer to a part that is cloned
    // later than its owner. Types without field visitors have no copy function and keep what
    // create gave them.
    for (auto& [from, to] : plan.pairs)
        if (from->type().copy) from->type().copy(*from, *to, ctx);
    return copy;
}

GameObject* InstantiateImpl(const GameObject& original, Transform* parent, bool worldPositionStays,
                            const Vector3* position, const Quaternion* rotation) {
    World& world = Application::Current().world();
    // Each BeginBuild needs its EndBuild, so the catch block closes the build before passing the
    // exception on.
    world.BeginBuild();
    GameObject* copy = nullptr;
    try {
        copy = CloneWithFields(original, nullptr, world);
        copy->name = original.name + "(Clone)";
        // Parenting comes before the position and rotation, so that it cannot disturb the
        // requested placement.
        if (parent) copy->transform().SetParent(parent, worldPositionStays);
        if (position) copy->transform().SetPosition(*position);
        if (rotation) copy->transform().SetRotation(*rotation);
    } catch (...) {
        world.EndBuild();
        throw;
    }
    world.EndBuild();
    // Under an inactive parent the copy is not active in the hierarchy and is not woken here.
    if (copy->activeInHierarchy()) world.WakeTrees(std::span(&copy, 1));
    return copy;
}

// Collects sibling indices from the part upwards, then reverses them to read from the root down. A
// part that is child 0 of the root's child 2 yields 0, 2 and ends as 2, 0; the root itself gives
// an empty path.
void PathOf(const GameObject& root, const GameObject& part, std::vector<int>& path) {
    for (const Transform* t = &part.transform(); t && t != &root.transform(); t = t->parent())
        path.push_back(t->GetSiblingIndex());
    std::reverse(path.begin(), path.end());
}
}  // namespace

// Unlike Instantiate, keeps the original name and leaves BeginBuild, EndBuild and waking to the
// caller.
GameObject* CloneForBuild(const GameObject& original, Transform* parent) {
    return CloneWithFields(original, parent, Application::Current().world());
}

Component* CounterpartInCopy(const GameObject& original, GameObject& copy, const Component& part) {
    std::vector<int> path;
    PathOf(original, part.gameObject(), path);
    Transform* t = &copy.transform();
    // Follows the same child indices down the copy, so this must run before the children of either
    // tree are reordered.
    for (int i : path) t = t->GetChild(i);
    const auto& srcComps = part.gameObject().components();
    auto it = std::find_if(srcComps.begin(), srcComps.end(), [&](auto& c) { return c.get() == &part; });
    size_t index = static_cast<size_t>(it - srcComps.begin());
    const auto& dstComps = t->gameObject().components();
    return index < dstComps.size() ? dstComps[index].get() : nullptr;
}

}  // namespace internal

GameObject* Instantiate(const GameObject& original, Transform* parent, bool worldPositionStays) {
    return internal::InstantiateImpl(original, parent, worldPositionStays, nullptr, nullptr);
}

GameObject* Instantiate(const GameObject& original, Vector3 position, Quaternion rotation,
                        Transform* parent) {
    return internal::InstantiateImpl(original, parent, false, &position, &rotation);
}

}  // namespace engine
