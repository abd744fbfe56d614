#include "zelk/extensions/VectorMathExtender.h"

namespace ZELK {

engine::Vector2 VectorMathExtender::ReduceMagnitudeByUnits(engine::Vector2 v, float reduction, float limit) {
    float length = v.magnitude();
    if (length <= 1e-5f) return engine::Vector2::zero();
    float wanted;
    if (length - reduction < limit)
        wanted = limit;
    else if (reduction < 0)
        wanted = length;
    else
        wanted = length - reduction;
    return v * (wanted / length);
}

}  // namespace ZELK
