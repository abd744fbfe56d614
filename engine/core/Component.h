#pragma once
#include <string>
#include <vector>

#include "engine/core/ComponentType.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {

class GameObject;
class Transform;
namespace internal {
class World;
class RoutineScheduler;
struct ComponentCaster;
}  // namespace internal

// Base of every behaviour on a game object. Callbacks run at fixed points of the frame; see World.
class Component : public Object {
public:
    Component();
    ~Component() override;

    GameObject& gameObject() const { return *gameObject_; }
    Transform& transform() const { return *transform_; }

    bool enabled() const { return enabled_; }
    void SetEnabled(bool value);
    bool isActiveAndEnabled() const;
    const ComponentType& type() const { return *type_; }

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void OnTriggerEnter(Collider& other) {}
    virtual void OnTriggerExit(Collider& other) {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

    // Starts a routine owned by this component; it stops when the object is deactivated or destroyed.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();

    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;

private:
    friend class GameObject;
    friend class internal::World;
    friend class internal::RoutineScheduler;
    friend struct internal::ComponentCaster;
    GameObject* gameObject_ = nullptr;
    Transform* transform_ = nullptr;  // the object's, kept here: asked for all the time
    const ComponentType* type_ = nullptr;
    uint64_t sequence_ = 0;
    int routineCount_ = 0;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enableCalled_ = false;
    bool destroyed_ = false;
    bool listed_ = false;
    bool awaitingMerge_ = false;  // listed, not yet in the frame's lists
    bool parked_ = false;         // listed, out of the frame's lists while its object is inactive
};

namespace internal {
// The checked downcast behind GetComponent, without dynamic_cast on the way: a final type is matched by
// its type record, any other by a table per asked-for type, indexed by the component's type id, that
// learns each answer with one dynamic_cast. Main thread only, as the world is.
struct ComponentCaster {
    template <class T>
    static T* As(Component* c) {
        if constexpr (std::is_same_v<T, Component>) {
            return c;
        } else {
            const ComponentType* type = c->type_;
            if (!type) return dynamic_cast<T*>(c);
            if constexpr (std::is_final_v<T> && std::is_base_of_v<Component, T>) {
                return type == &TypeInfo<T>() ? static_cast<T*>(c) : nullptr;
            } else {
                std::vector<int8_t>& known = Known<T>();
                if (type->id >= known.size()) known.resize(type->id + 1, 0);
                int8_t& k = known[type->id];
                if (k == 0) k = dynamic_cast<T*>(c) ? 1 : -1;
                if (k < 0) return nullptr;
                if constexpr (std::is_base_of_v<Component, T>)
                    return static_cast<T*>(c);
                else
                    return dynamic_cast<T*>(c);
            }
        }
    }

private:
    // Per component type id: 0 not asked yet, 1 is a T, -1 is not.
    template <class T>
    static std::vector<int8_t>& Known() {
        static std::vector<int8_t> known;
        return known;
    }
};

template <class T>
T* ComponentAs(Component* c) {
    return c ? ComponentCaster::As<T>(c) : nullptr;
}

template <class T>
uint32_t CallbackMaskOf() {
    uint32_t m = 0;
    if constexpr (!std::is_same_v<decltype(&T::Start), void (Component::*)()>) m |= kCallStart;
    if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>) m |= kCallFixedUpdate;
    if constexpr (!std::is_same_v<decltype(&T::Update), void (Component::*)()>) m |= kCallUpdate;
    if constexpr (!std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>) m |= kCallLateUpdate;
    if constexpr (!std::is_same_v<decltype(&T::OnTriggerEnter), void (Component::*)(Collider&)>)
        m |= kCallTrigger;
    if constexpr (!std::is_same_v<decltype(&T::OnTriggerExit), void (Component::*)(Collider&)>)
        m |= kCallTriggerExit;
    return m;
}
}  // namespace internal

}  // namespace engine
