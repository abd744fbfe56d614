#pragma once
#include <concepts>
#include <stdexcept>

#include "engine/core/Math.h"

namespace ZELK {

// Raised by the canvas conversions before the canvas was standardised.
class CanvasNotStandardized : public std::logic_error {
public:
    CanvasNotStandardized() : std::logic_error("Canvas not standardized in this playthrough") {}
};

// Anything that states the interface canvas's reference resolution, such as a canvas scaler.
template <class S>
concept HasReferenceResolution = requires(const S& s) {
    { s.referenceResolution.y } -> std::convertible_to<float>;
};

// Converts between screen pixels (origin bottom-left) and canvas units relative to the screen centre.
class SpaceExtender {
public:
    template <HasReferenceResolution Scaler>
    static void StandardizeCanvasForSpaceTransformation(const Scaler& scaler) {
        StandardizeCanvasForSpaceTransformation(static_cast<float>(scaler.referenceResolution.y));
    }
    // From the reference resolution height and the current screen size; kept until the next call.
    static void StandardizeCanvasForSpaceTransformation(float referenceResolutionHeight);

    // Throw CanvasNotStandardized before standardisation.
    static engine::Vector2 ConvertMouseSpaceToUISpace(engine::Vector2 screenPosition);
    static engine::Vector2 ConvertMouseSpaceToUISpace(engine::Vector3 screenPosition);
    static engine::Vector2 ConvertUISpaceToMouseSpace(engine::Vector2 canvasPosition);

    static bool canvasStandardadized();
    static float reverseScaleFactor();
    static engine::Vector2 canvasCentreDifference();
};

}  // namespace ZELK
