#pragma once
#include <string>

#include "engine/core/Object.h"

namespace engine {

class GameObject;

// A reference to a template (prefab): a hidden object tree that Instantiate copies.
class PrefabRef {
public:
    PrefabRef() = default;
    PrefabRef(GameObject* root);
    GameObject* get() const;
    GameObject* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const PrefabRef& o) const { return get() == o.get(); }
    static PrefabRef Load(const std::string& path);  // throws LoadError

private:
    internal::ObjectTable::Id root_;
};

}  // namespace engine
