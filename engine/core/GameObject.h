#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"

namespace engine {

class Scene;

// A named node of the scene with a transform and components. The world owns it; hold Ref<GameObject>.
class GameObject final : public Object {
public:
    // Creates an active object in the active scene (or under `parent`).
    static GameObject* Create(const std::string& name = "GameObject", Transform* parent = nullptr);
    ~GameObject() override;

    Transform& transform() const { return *transform_; }
    int layer = 0;
    std::string tag = "Untagged";

    bool activeSelf() const { return activeSelf_; }
    // Kept up to date by SetActive and SetParent rather than walked up on every ask.
    bool activeInHierarchy() const { return !isTemplate_ && chainActive_; }
    void SetActive(bool value);
    Scene* scene() const;
    bool isTemplate() const { return isTemplate_; }

    template <class T>
    T* AddComponent() {
        auto c = std::make_unique<T>();
        T* raw = c.get();
        Attach(std::move(c), internal::TypeInfo<T>());
        return raw;
    }
    Component* AddComponent(const std::string& typeName);  // by registered name; nullptr if unknown

    template <class T>
    T* GetComponent() const {
        for (auto& c : components_)
            if (auto* t = internal::ComponentAs<T>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (auto* t = internal::ComponentAs<T>(c.get())) out.push_back(t);
        return out;
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    // The same into the caller's list (emptied first), for callers that ask every frame.
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        out.clear();
        CollectInChildren<T>(out, includeInactive, false);
    }
    template <class T>
    T* GetComponentInParent() const;
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

private:
    friend class internal::World;
    friend class Transform;
    GameObject();
    void Attach(std::unique_ptr<Component> c, const ComponentType& type);
    void HierarchyActivityChanged(bool wasActive);
    // Brings chainActive_ of this object and everything under it in line with their parents.
    void RefreshChainActive();
    // The world keeps only components of active objects in its frame lists; tells it this one's may
    // have changed, even where no OnEnable or OnDisable follows.
    void TellWorldActivity();
    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive, bool firstOnly) const;

    Transform* transform_ = nullptr;
    std::vector<std::unique_ptr<Component>> components_;
    Scene* scene_ = nullptr;
    size_t worldIndex_ = 0;
    bool activeSelf_ = true;
    bool chainActive_ = true;  // this object and all above it are activeSelf
    bool isTemplate_ = false;
    bool destroyQueued_ = false;
    bool dontDestroyOnLoad_ = false;
};

template <class T>
void GameObject::CollectInChildren(std::vector<T*>& out, bool includeInactive, bool firstOnly) const {
    if (!includeInactive && !activeInHierarchy()) return;
    for (auto& c : components_)
        if (auto* t = internal::ComponentAs<T>(c.get())) {
            out.push_back(t);
            if (firstOnly) return;
        }
    for (Transform* child : transform_->children()) {
        child->gameObject().CollectInChildren<T>(out, includeInactive, firstOnly);
        if (firstOnly && !out.empty()) return;
    }
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy()) return nullptr;
    for (auto& c : components_)
        if (auto* t = internal::ComponentAs<T>(c.get())) return t;
    for (Transform* child : transform_->children())
        if (T* t = child->gameObject().GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    CollectInChildren<T>(out, includeInactive, false);
    return out;
}

template <class T>
T* GameObject::GetComponentInParent() const {
    for (const Transform* t = transform_; t; t = t->parent())
        if (T* c = t->gameObject().GetComponent<T>()) return c;
    return nullptr;
}

template <class T>
T* Component::GetComponent() const {
    return gameObject_->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return gameObject_->GetComponentInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent() const {
    return gameObject_->GetComponentInParent<T>();
}

// Destroys at the end of the frame; the object and its handles stay valid until then.
void Destroy(GameObject* obj, float delaySeconds = 0.0f);
void Destroy(Component* component);
void DestroyImmediate(GameObject* obj);
void DestroyImmediate(Component* component);
// Moves a root object (or the root of the given object) into the set that survives scene loads.
void DontDestroyOnLoad(GameObject* obj);

// Copies an object, or a template, with its children and components; references that point inside
// the original point at the matching parts of the copy. Active copies wake before this returns.
GameObject* Instantiate(const GameObject& original, Transform* parent = nullptr,
                        bool worldPositionStays = false);
GameObject* Instantiate(const GameObject& original, Vector3 position, Quaternion rotation,
                        Transform* parent = nullptr);
template <class T>
T* Instantiate(const T& component, Vector3 position, Quaternion rotation, Transform* parent = nullptr);
template <class T>
T* Instantiate(const T& component, Transform* parent = nullptr);

// Every live component of type T in the loaded scenes (not templates), active or not if asked.
template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false);
template <class T>
T* FindObjectOfType(bool includeInactive = false);
GameObject* FindGameObject(const std::string& name);  // active objects only

namespace internal {
Component* CounterpartInCopy(const GameObject& original, GameObject& copy, const Component& part);
std::vector<Component*> AllComponents();
}  // namespace internal

template <class T>
T* Instantiate(const T& component, Vector3 position, Quaternion rotation, Transform* parent) {
    GameObject* copy = Instantiate(component.gameObject(), position, rotation, parent);
    return static_cast<T*>(internal::CounterpartInCopy(component.gameObject(), *copy, component));
}
template <class T>
T* Instantiate(const T& component, Transform* parent) {
    GameObject* copy = Instantiate(component.gameObject(), parent, false);
    return static_cast<T*>(internal::CounterpartInCopy(component.gameObject(), *copy, component));
}

template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive) {
    std::vector<T*> out;
    for (Component* c : internal::AllComponents())
        if (auto* t = internal::ComponentAs<T>(c))
            if (includeInactive || c->isActiveAndEnabled()) out.push_back(t);
    return out;
}
template <class T>
T* FindObjectOfType(bool includeInactive) {
    for (Component* c : internal::AllComponents())
        if (auto* t = internal::ComponentAs<T>(c))
            if (includeInactive || c->isActiveAndEnabled()) return t;
    return nullptr;
}

}  // namespace engine
