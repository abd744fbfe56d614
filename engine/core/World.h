#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace engine::internal {

// Owns the game objects of one Application and drives their callbacks.
class World {
public:
    World();
    ~World();

    // componentRoom and childRoom: how many components (its transform included) and children the
    // object is about to get, so that its lists are made once.
    GameObject* NewObject(const std::string& name, Transform* parent, bool isTemplate,
                          size_t componentRoom = 1, size_t childRoom = 0);
    void AttachComponent(GameObject& go, std::unique_ptr<Component> c, const ComponentType& type);

    // Wakes every component of the given trees that is active in the hierarchy, in execution order.
    void WakeTrees(std::span<GameObject* const> roots);
    void OnActivated(GameObject& go);
    // After the object's own activeInHierarchy may have flipped, whether anyone is told or not. A
    // component of an inactive object cannot run: it leaves the frame's lists meanwhile, and comes back
    // where it was.
    void ChainActiveChanged(GameObject& go);
    void OnDeactivated(GameObject& go);
    void OnComponentEnabledChanged(Component& c);

    void QueueDestroy(GameObject* go, double atTime);
    void QueueDestroy(Component* c);
    void DestroyNow(GameObject* go);
    void DestroyNow(Component* c);

    void RunStarts();
    void RunFixedUpdate();
    void RunUpdate();
    void RunLateUpdate();
    void DeliverTrigger(Component& c, Collider& other);
    void DeliverTriggerExit(Component& c, Collider& other);
    void ProcessDestroyQueue(double now);

    Scene& activeScene() { return *active_; }
    Scene& persistentScene() { return persistent_; }
    Scene* NewActiveScene(const std::string& name, const std::string& path, int buildIndex);
    void UnloadActiveScene();
    void MoveToPersistent(GameObject* go);

    std::vector<Component*> LiveComponents() const;
    // While a tree is built (scene load, Instantiate) nothing wakes; the builder wakes it when done.
    void BeginBuild() { ++building_; }
    void EndBuild() { --building_; }
    bool building() const { return building_ > 0; }
    size_t objectCount() const { return objects_.size(); }
    void DestroyEverything();

private:
    struct Entry {
        int order;
        uint64_t sequence;
        Component* component;
    };
    // Listed components by what the frame asks of them, each list in execution order: those still to
    // start, then those with FixedUpdate, Update and LateUpdate. A pass walks only its own list.
    enum ListKind { kStarting, kFixed, kUpdating, kLate, kListKinds };
    void List(Component* c);
    void Unlist(Component* c);
    void MergePending();
    void Delist(int kind, Component* c);
    void Relist(int kind, Component* c);
    template <class F>
    void ForEachListed(ListKind list, F&& f);
    void Free(GameObject* go);
    void Forget(GameObject* go);

    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<Entry> lists_[kListKinds];
    std::vector<Entry> pending_;
    std::vector<Entry> merging_;  // kept between merges, so that steady frames allocate nothing
    // Where each list's pass is, while it runs: an entry put back before it shifts the pass along.
    size_t* cursor_[kListKinds] = {};
    size_t* end_[kListKinds] = {};
    int iterating_ = 0;
    int building_ = 0;
    bool needsCompact_ = false;
    uint64_t nextSequence_ = 1;
    struct DelayedDestroy {
        Ref<GameObject> go;
        double time;
    };
    std::vector<DelayedDestroy> delayedDestroys_;
    std::vector<Ref<GameObject>> destroyObjects_;
    std::vector<Ref<Component>> destroyComponents_;
    std::vector<Ref<GameObject>> destroyingObjects_;  // ProcessDestroyQueue's working lists
    std::vector<Ref<Component>> destroyingComponents_;
    std::unique_ptr<Scene> activeOwned_;
    Scene* active_ = nullptr;
    Scene persistent_;
};

}  // namespace engine::internal
