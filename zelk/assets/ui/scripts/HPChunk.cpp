#include "zelk/assets/ui/scripts/HPChunk.h"

namespace ZELK {

void HPChunk::Load(float newValue, float newMaxValue) {
    value = newValue;
    maxValue = newMaxValue;
    if (engine::Image* i = image.get()) i->fillAmount = value / maxValue;
}

}  // namespace ZELK
