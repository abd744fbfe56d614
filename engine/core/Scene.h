#pragma once
#include <string>
#include <vector>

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

// Loads scenes by their index in assets/build.json; a load takes effect at the end of the frame.
class SceneManager {
public:
    static void LoadScene(int buildIndex);
    static void LoadScene(const std::string& nameOrPath);
    static Scene& GetActiveScene();
    static int sceneCountInBuildSettings();
    static std::string ScenePathByBuildIndex(int buildIndex);
    // Loads at once (start-up, tests); returns false and logs the error when the file is bad.
    static bool LoadSceneNow(int buildIndex);
    static bool LoadSceneFileNow(const std::string& assetPath);
};

}  // namespace engine
