#pragma once
#include <string>
#include <vector>

#include "engine/core/SceneManager.h"

namespace engine {

class GameObject;
namespace internal {
class World;
}

// A loaded scene: its root objects and where it came from.
class Scene {
public:
    std::string name;
    std::string path;  // under assets/, empty for a scene made in code
    int buildIndex = -1;
    const std::vector<GameObject*>& rootObjects() const { return roots_; }
    bool isLoaded() const { return loaded_; }

private:
    friend class SceneManager;
    friend class GameObject;
    friend class Transform;
    friend class internal::World;
    std::vector<GameObject*> roots_;
    bool loaded_ = true;

public:
    // Engine-internal bookkeeping of root membership.
    void AddRoot(GameObject* obj);
    void RemoveRoot(GameObject* obj);
};

}  // namespace engine
