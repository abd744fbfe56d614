// The layer table, layers.json.
#include <cstddef>
#include <cstdint>

#include "engine/core/Layers.h"
#include "engine/core/LoadError.h"
#include "fuzz/FuzzFolder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static fuzz::FuzzFolder folder({"layers.json"});
    folder.Write("layers.json", data, size);
    try {
        engine::Layers::Load(folder.assets().string());
        engine::Layers::Interacts(engine::Layers::NameToLayer("Red"), engine::Layers::NameToLayer("Blue"));
    } catch (const engine::LoadError&) {
    }
    return 0;
}
