// The build's list of scenes, build.json: read, then its first scene loaded by index.
#include <cstddef>
#include <cstdint>

#include "engine/core/Scene.h"
#include "fuzz/FuzzFolder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static fuzz::FuzzFolder folder({"build.json"});
    folder.Write("build.json", data, size);
    auto app = folder.NewApplication();
    if (engine::SceneManager::sceneCountInBuildSettings() > 0) engine::SceneManager::LoadSceneNow(0);
    return 0;
}
