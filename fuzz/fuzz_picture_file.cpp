// A picture file (PNG and the other formats stb_image reads), as the picture cache loads it by name.
#include <cstddef>
#include <cstdint>

#include "engine/render/PictureCache.h"
#include "fuzz/FuzzFolder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static fuzz::FuzzFolder folder({"fuzz"});
    folder.Write("fuzz/fuzz.png", data, size);
    engine::PictureCache pictures(folder.assets().string());
    pictures.Find("fuzz/fuzz.png");
    return 0;
}
