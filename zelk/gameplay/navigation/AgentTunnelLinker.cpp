#include "zelk/gameplay/navigation/AgentTunnelLinker.h"

#include "engine/core/Fields.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "zelk/gameplay/navigation/AgentMover.h"

namespace ZELK {

AgentMover* AgentTunnelLinker::agent() const { return agent_.get(); }

void AgentTunnelLinker::Start() { Init(); }

void AgentTunnelLinker::Init() {
    if (initialised_) return;
    initialised_ = true;
    OnInit();
}

void AgentTunnelLinker::OnInit() { onLinkInit.Invoke(); }

void AgentTunnelLinker::OnTriggerEnter(engine::Collider& other) {
    if (jobDone_) return;
    engine::Rigidbody* body = other.attachedRigidbody();
    AgentMover* mover = body ? body->gameObject().GetComponent<AgentMover>() : nullptr;
    if (!mover) return;
    agent_ = mover;
    // Fired before the route starts, so that a route finished at once cannot be entered again.
    jobDone_ = true;
    OnAgentDetected();
}

void AgentTunnelLinker::OnAgentDetected() {
    onLinkStart.Invoke();
    inMovementTransition = true;
    RouteStep();
}

void AgentTunnelLinker::RouteStep() {
    AgentMover* mover = agent_.get();
    // A point that is gone is passed over.
    while (reachIndex_ < static_cast<int>(travelPoints.size()) &&
           !travelPoints[static_cast<size_t>(reachIndex_)])
        ++reachIndex_;
    if (!mover || reachIndex_ >= static_cast<int>(travelPoints.size())) {
        MarkEndPointReached();
        return;
    }
    engine::Transform* point = travelPoints[static_cast<size_t>(reachIndex_++)].get();
    engine::Ref<AgentTunnelLinker> self = this;
    mover->ForceDestination(
        point->position(),
        [self] {
            if (AgentTunnelLinker* link = self.get()) link->RouteStep();
        },
        travelSpeed, isTeleport);
}

void AgentTunnelLinker::MarkEndPointReached() {
    inMovementTransition = false;
    onLinkEnd.Invoke();
    if (!inExternalTransition) OnLeave();
}

void AgentTunnelLinker::OnLeave() {
    if (AgentMover* mover = agent_.get()) mover->RegisterToInput();
}

}  // namespace ZELK

ENGINE_COMPONENT(ZELK::AgentTunnelLinker);
