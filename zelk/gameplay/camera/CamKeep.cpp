/*
 * Keeps one static reference to the main camera, set as a CamKeep wakes and dropped by an
 * Application reset hook. Callers get it through main(), which logs when there is none, and the
 * pointer ray cast builds on that.
 */
#include "zelk/gameplay/camera/CamKeep.h"

#include "engine/core/Application.h"
#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "zelk/extensions/RayCastExtender.h"
#include "zelk/gameplay/input_recognition/InputWrapper.h"

namespace ZELK {

engine::Ref<engine::Camera> CamKeep::_main;

const bool CamKeep::resetRegistered_ = [] {
    engine::Application::AddResetHook([] { _main.reset(); });
    return true;
}();

// Placed on the main camera; a camera object without a Camera component registers nothing.
void CamKeep::Awake() { _main = GetComponent<engine::Camera>(); }

bool CamKeep::isRegistered() { return _main.get() != nullptr; }

engine::Camera* CamKeep::main() {
    engine::Camera* cam = _main.get();
    if (!cam) engine::Log::Error("Camera not set");
    return cam;
}

bool CamKeep::DefaultRayCastOnMouseUp(engine::RaycastHit& hit, int layers, float maxDist) {
    // Cleared before the early returns, so a caller never reads a hit left from an earlier call.
    hit = {};
    // Tested before main(), so a missing camera is logged only on a release and not on each polled
    // frame.
    if (!InputWrapper::IsUp()) return false;
    engine::Camera* cam = main();
    if (!cam) return false;
    return RayCastExtender::DoesRayHit(*cam, InputWrapper::Position(), hit, layers, maxDist);
}

}  // namespace ZELK

ENGINE_COMPONENT(ZELK::CamKeep);
