#pragma once
#include <string>

namespace engine {

class Scene;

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
