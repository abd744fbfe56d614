#pragma once
#include "engine/core/Component.h"
#include "engine/core/Enum.h"
#include "engine/core/ExecutionOrder.h"
#include "engine/core/GameObject.h"
#include "engine/physics/RaycastHit.h"

namespace engine {
class Camera;
}

namespace ZELK {

// Camera roles of the toolkit's vocabulary; nothing switches cameras by them.
enum class CamID : int {
    preinitial = -1,
    main = 0,
    action_1 = 1,
    action_2 = 2,
    action_3 = 3,
    action_4 = 4,
    action_5 = 5,
    celebration = 11,
    deathcam = 12,
};

// Registers the camera on its own object as the main camera; wakes before every other game component.
class CamKeep : public engine::Component {
public:
    static constexpr int executionOrder = engine::ExecutionOrder::CameraRegistry;

    void Awake() override;

    // The camera registered by the last CamKeep that woke; logs "Camera not set" and returns none
    // when it is missing.
    static engine::Camera* main();
    // Whether a main camera is registered, asked without logging.
    static bool isRegistered();

    // On the frame the primary pointer is released (through the input facade): casts the main camera's
    // ray through the pointer against `layers` up to maxDist [world units]. `hit` is cleared first;
    // false on any other frame, without a camera, or on a miss.
    static bool DefaultRayCastOnMouseUp(engine::RaycastHit& hit, int layers, float maxDist);

private:
    static engine::Ref<engine::Camera> _main;
    static const bool resetRegistered_;
};

}  // namespace ZELK

ENGINE_ENUM(ZELK::CamID, {"preinitial", ZELK::CamID::preinitial}, {"main", ZELK::CamID::main},
            {"action_1", ZELK::CamID::action_1}, {"action_2", ZELK::CamID::action_2},
            {"action_3", ZELK::CamID::action_3}, {"action_4", ZELK::CamID::action_4},
            {"action_5", ZELK::CamID::action_5}, {"celebration", ZELK::CamID::celebration},
            {"deathcam", ZELK::CamID::deathcam});
