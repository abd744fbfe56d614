#include "zelk/gameplay/camera/CamKeep.h"

#include "engine/core/Application.h"
#include "engine/core/Fields.h"
#include "engine/core/Log.h"

namespace ZELK {

engine::Ref<engine::GameObject> CamKeep::_main;

const bool CamKeep::resetRegistered_ = [] {
    engine::Application::AddResetHook([] { _main.reset(); });
    return true;
}();

void CamKeep::Awake() { _main = &gameObject(); }

engine::GameObject* CamKeep::main() {
    engine::GameObject* cam = _main.get();
    if (!cam) engine::Log::Error("Camera not set");
    return cam;
}

}  // namespace ZELK

ENGINE_COMPONENT(ZELK::CamKeep);
