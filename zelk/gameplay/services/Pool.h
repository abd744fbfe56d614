#pragma once
#include "engine/core/Asset.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace ZELK {

class PooledItem;

// Reuses released copies of a template instead of making new ones; removal deactivates and keeps the copy.
// Static state lives for one Application. Main thread only.
class Pool {
public:
    // The copy, active, at the given world placement, under `parent` (the keeper node when none).
    static engine::GameObject* Instantiate(engine::GameObject& original, engine::Vector3 position,
                                           engine::Quaternion rotation, engine::Transform* parent);
    // At the world origin with the identity rotation.
    static engine::GameObject* Instantiate(engine::GameObject& original, engine::Transform* parent = nullptr);
    static engine::GameObject* Instantiate(const engine::PrefabRef& original, engine::Vector3 position,
                                           engine::Quaternion rotation, engine::Transform* parent);
    static engine::GameObject* Instantiate(const engine::PrefabRef& original,
                                           engine::Transform* parent = nullptr);
    // Component forms: pools the component's object and returns the matching component of the copy.
    template <class T>
    static T* Instantiate(const T& original, engine::Vector3 position, engine::Quaternion rotation,
                          engine::Transform* parent) {
        engine::GameObject* copy = Instantiate(original.gameObject(), position, rotation, parent);
        return copy ? static_cast<T*>(
                          engine::internal::CounterpartInCopy(original.gameObject(), *copy, original))
                    : nullptr;
    }
    template <class T>
    static T* Instantiate(const T& original, engine::Transform* parent = nullptr) {
        return Instantiate(original, engine::Vector3::zero(), engine::Quaternion::identity(), parent);
    }

    // Releases a pooled copy (deactivates and keeps it); destroys an object the pool never made.
    static void Destroy(engine::Ref<engine::GameObject> object, bool shouldTrash = false);
    static bool IsPooled(engine::Ref<engine::GameObject> object);
    // Adds a copy that already stands in the scene to its template's list, released.
    static void RegisterToPool(engine::Ref<PooledItem> item);

    static int poolCount();
    // Released copies of `original` waiting for reuse (dead entries included until the next clean).
    static int ReleasedCount(const engine::GameObject& original);
    static engine::Ref<engine::Transform> UnmanagedPooledObjectParent;
};

}  // namespace ZELK
