#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace engine {
class Collider;
}

namespace ZELK {

class AgentMover;

// A trigger that takes over the first mover to enter it and walks it along a fixed route (a tunnel
// between sections), point by point, off the navmesh; at the end input is handed back. It fires once.
class AgentTunnelLinker : public engine::Component {
public:
    std::vector<engine::Ref<engine::Transform>> travelPoints;  // the route, in order
    bool isTeleport = false;                                   // the forced walk reports animation speed 0
    float travelSpeed = 0;                                     // [world units/s]; 0: the agent's own speed

    template <class V>
    void Fields(V& v) {
        v("travelPoints", travelPoints);
        v("isTeleport", isTeleport);
        v("travelSpeed", travelSpeed);
    }

    engine::Event<> onLinkInit;
    engine::Event<> onLinkStart;
    engine::Event<> onLinkEnd;

    // Runs OnInit once; also done on the first frame.
    void Init();
    // Marks it initialised without running OnInit.
    void SkipInit() { initialised_ = true; }
    // Ends the route: onLinkEnd, then input goes back to the mover unless something else takes over.
    void MarkEndPointReached();

    AgentMover* agent() const;
    bool jobDone() const { return jobDone_; }
    bool initialised() const { return initialised_; }
    bool inMovementTransition = false;
    bool inExternalTransition = false;  // something else takes over at the end: input is not handed back
    int reachIndex() const { return reachIndex_; }

    void Start() override;
    void OnTriggerEnter(engine::Collider& other) override;

protected:
    virtual void OnInit();
    virtual void OnAgentDetected();
    virtual void OnLeave();

private:
    void RouteStep();

    engine::Ref<AgentMover> agent_;
    bool jobDone_ = false;
    bool initialised_ = false;
    int reachIndex_ = 0;
};

}  // namespace ZELK
