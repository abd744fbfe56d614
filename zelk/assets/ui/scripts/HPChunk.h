#pragma once
#include <string>

#include "engine/core/Object.h"
#include "engine/ui/Image.h"

namespace ZELK {

// One block of a chunked health bar.
struct HPChunk {
    std::string name;
    engine::Ref<engine::Image> image;
    float maxValue = 0;  // health this chunk holds when full
    float value = 0;     // health it holds now

    // Stores both and fills the image by value / maxValue.
    void Load(float value, float maxValue);
};

}  // namespace ZELK
