/*
 * Scales the rate by the frame time, so the turning speed does not depend on the frame rate.
 */
#include "zelk/gameplay/basic/SpinController.h"

#include "engine/core/Fields.h"
#include "engine/core/Time.h"

namespace ZELK {

void SpinController::Update() { transform().Rotate(spinRate * engine::Time::deltaTime(), space); }

}  // namespace ZELK

ENGINE_COMPONENT(ZELK::SpinController);
