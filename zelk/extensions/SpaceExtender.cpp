#include "zelk/extensions/SpaceExtender.h"

#include "engine/core/Application.h"
#include "engine/input/Input.h"

namespace ZELK {
namespace {
struct SpaceState {
    bool canvasStandardadized = false;
    float reverseScaleFactor = 1;
    engine::Vector2 canvasCentreDifference;
};
SpaceState& State() {
    static SpaceState s;
    return s;
}
const bool kResetRegistered = [] {
    engine::Application::AddResetHook([] { State() = SpaceState{}; });
    return true;
}();
void RequireStandardized() {
    if (!State().canvasStandardadized) throw CanvasNotStandardized();
}
}  // namespace

void SpaceExtender::StandardizeCanvasForSpaceTransformation(float referenceResolutionHeight) {
    (void)kResetRegistered;
    SpaceState& s = State();
    float width = static_cast<float>(engine::Screen::width());
    float height = static_cast<float>(engine::Screen::height());
    s.reverseScaleFactor = referenceResolutionHeight / height;
    s.canvasCentreDifference = engine::Vector2(width, height) * s.reverseScaleFactor * 0.5f;
    s.canvasStandardadized = true;
}

engine::Vector2 SpaceExtender::ConvertMouseSpaceToUISpace(engine::Vector2 screenPosition) {
    RequireStandardized();
    return screenPosition * State().reverseScaleFactor - State().canvasCentreDifference;
}

engine::Vector2 SpaceExtender::ConvertMouseSpaceToUISpace(engine::Vector3 screenPosition) {
    return ConvertMouseSpaceToUISpace(engine::Vector2(screenPosition.x, screenPosition.y));
}

engine::Vector2 SpaceExtender::ConvertUISpaceToMouseSpace(engine::Vector2 canvasPosition) {
    RequireStandardized();
    return (canvasPosition + State().canvasCentreDifference) / State().reverseScaleFactor;
}

bool SpaceExtender::canvasStandardadized() { return State().canvasStandardadized; }
float SpaceExtender::reverseScaleFactor() { return State().reverseScaleFactor; }
engine::Vector2 SpaceExtender::canvasCentreDifference() { return State().canvasCentreDifference; }

}  // namespace ZELK
