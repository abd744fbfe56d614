/*
 * Adds up the path length between frames and triggers sub-emitter 0 once the sum passes a randomly
 * drawn distance, then draws the next one.
 */
#include "zelk/gameplay/basic/SubEmitintervalController.h"

#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "zelk/extensions/Handy.h"

namespace ZELK {

void SubEmitintervalController::Awake() { isInit = false; }

void SubEmitintervalController::Update() {
    engine::Vector3 position = transform().position();
    // The first update takes the current position as its start, so the way from the origin to the
    // node is not counted.
    if (!isInit) {
        lastPosition_ = position;
        nextInterval_ = Handy::Deviate(distanceInterval, deviation);
        isInit = true;
        engine::Log::Info("Triggered");
    }
    travelled_ += (position - lastPosition_).magnitude();
    lastPosition_ = position;
    if (travelled_ > nextInterval_) {
        if (engine::ParticleSystem* system = ps.get()) system->TriggerSubEmitter(0);
        // Subtracts instead of zeroing, so distance beyond the mark counts towards the next
        // trigger.
        travelled_ -= nextInterval_;
        nextInterval_ = Handy::Deviate(distanceInterval, deviation);
    }
}

}  // namespace ZELK

ENGINE_COMPONENT(ZELK::SubEmitintervalController);
