// A template file: placed twice into a scene (the second copy comes from the loaded template), then
// played for a few frames.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/core/Scene.h"
#include "fuzz/FuzzFolder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static fuzz::FuzzFolder folder({"scenes", "fuzz"});
    static const bool sceneWritten = [] {
        const std::string scene =
            R"({"objects": [{"template": "fuzz/fuzz.json"}, {"name": "Second", "children": [{"template": "fuzz/fuzz.json"}]}]})";
        folder.Write("scenes/holder.json", reinterpret_cast<const uint8_t*>(scene.data()), scene.size());
        return true;
    }();
    (void)sceneWritten;
    folder.Write("fuzz/fuzz.json", data, size);
    auto app = folder.NewApplication();
    if (engine::SceneManager::LoadSceneFileNow("scenes/holder.json")) app->RunFrames(3);
    return 0;
}
