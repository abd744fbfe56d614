// A data asset of any type: stat profiles, the upgrade catalogue, match-ups, materials.
#include <cstddef>
#include <cstdint>

#include "engine/core/Asset.h"
#include "engine/core/LoadError.h"
#include "fuzz/FuzzFolder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static fuzz::FuzzFolder folder({"fuzz"});
    folder.Write("fuzz/fuzz.json", data, size);
    auto app = folder.NewApplication();
    try {
        engine::internal::LoadAssetFile("fuzz/fuzz.json", "", "");
    } catch (const engine::LoadError&) {
    }
    return 0;
}
