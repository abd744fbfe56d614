/*
 * Switches scenes in two ways. The LoadScene calls only record a pending index or path in the
 * AssetStore, while the Now calls go through LoadNow, which swaps the active scene on the spot and
 * reports failure by returning false. Both rely on the list of scenes from build.json, and failed
 * immediate loads leave their message in lastLoadError.
 */
#include "engine/core/SceneManager.h"

#include <filesystem>
#include <string>

#include "engine/core/Application.h"
#include "engine/core/AssetStore.h"
#include "engine/core/LoadError.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/World.h"

namespace engine {

void SceneManager::LoadScene(int buildIndex) {
    auto& assets = Application::Current().assets();
    // A build list that cannot be read counts as 0 scenes, so every index is then refused with a
    // logged error.
    int count = sceneCountInBuildSettings();
    if (buildIndex < 0 || buildIndex >= count) {
        Log::Error("Scene with build index " + std::to_string(buildIndex) +
                   " couldn't be loaded: the build has " + std::to_string(count) + " scenes.");
        return;
    }
    assets.pendingScene = buildIndex;
    assets.pendingScenePath.clear();
}

void SceneManager::LoadScene(const std::string& nameOrPath) {
    auto& assets = Application::Current().assets();
    const auto& scenes = assets.buildScenes();
    for (size_t i = 0; i < scenes.size(); ++i)
        if (scenes[i] == nameOrPath || std::filesystem::path(scenes[i]).stem() == nameOrPath) {
            assets.pendingScene = static_cast<int>(i);
            return;
        }
    assets.pendingScene = -1;
    assets.pendingScenePath = nameOrPath;
}

Scene& SceneManager::GetActiveScene() { return Application::Current().world().activeScene(); }

// Converts a LoadError into a log entry and a count of 0, so callers need no try block for it.
int SceneManager::sceneCountInBuildSettings() {
    try {
        return static_cast<int>(Application::Current().assets().buildScenes().size());
    } catch (const LoadError& e) {
        Log::Error(e.what());
        return 0;
    }
}

std::string SceneManager::ScenePathByBuildIndex(int buildIndex) {
    const auto& scenes = Application::Current().assets().buildScenes();
    // The sign is tested before the cast, since a negative index would turn into a huge size_t.
    return buildIndex >= 0 && buildIndex < static_cast<int>(scenes.size())
               ? scenes[static_cast<size_t>(buildIndex)]
               : "";
}

namespace {
bool LoadNow(const std::string& path, int buildIndex) {
    Application& app = Application::Current();
    auto& world = app.world();
    // Cleared first so that after a successful load no message from an earlier attempt remains.
    app.assets().lastLoadError.clear();
    if (!app.assets().startupError.empty()) {
        app.assets().lastLoadError = app.assets().startupError;
        Log::Error(app.assets().startupError);
        return false;
    }
    // The order is fixed: BuildSceneFile builds into whichever scene is active, so the new one
    // must exist before it runs.
    world.UnloadActiveScene();
    world.NewActiveScene(std::filesystem::path(path).stem().string(), path, buildIndex);
    try {
        internal::BuildSceneFile(path);
    } catch (const LoadError& e) {
        app.assets().lastLoadError = e.what();
        Log::Error(e.what());
        return false;
    }
    return true;
}
}  // namespace

bool SceneManager::LoadSceneNow(int buildIndex) {
    std::string path;
    try {
        // The path lookup lets LoadError through, so it is caught here to keep the promise of
        // returning false.
        path = ScenePathByBuildIndex(buildIndex);
    } catch (const LoadError& e) {
        Application::Current().assets().lastLoadError = e.what();
        Log::Error(e.what());
        return false;
    }
    if (path.empty()) {
        std::string msg =
            "build.json: scenes: there is no scene with build index " + std::to_string(buildIndex);
        Application::Current().assets().lastLoadError = msg;
        Log::Error(msg);
        return false;
    }
    return LoadNow(path, buildIndex);
}

// A scene loaded by file gets build index -1, even if its path is also in the build list.
bool SceneManager::LoadSceneFileNow(const std::string& assetPath) { return LoadNow(assetPath, -1); }

}  // namespace engine
