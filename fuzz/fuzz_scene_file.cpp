// A scene file: loaded, and when it loads, played for a few frames.
#include <cstddef>
#include <cstdint>

#include "engine/core/Scene.h"
#include "fuzz/FuzzFolder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static fuzz::FuzzFolder folder({"scenes"});
    folder.Write("scenes/fuzz.json", data, size);
    auto app = folder.NewApplication();
    if (engine::SceneManager::LoadSceneFileNow("scenes/fuzz.json")) app->RunFrames(3);
    return 0;
}
