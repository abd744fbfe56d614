#include "engine/core/PrefabRef.h"

#include "engine/core/Asset.h"
#include "engine/core/GameObject.h"

namespace engine {

PrefabRef::PrefabRef(GameObject* root) {
    if (root) root_ = root->id();
}
GameObject* PrefabRef::get() const { return static_cast<GameObject*>(internal::ObjectTable::Lookup(root_)); }

PrefabRef PrefabRef::Load(const std::string& path) {
    return PrefabRef(internal::LoadTemplateFile(path, "", ""));
}

}  // namespace engine
