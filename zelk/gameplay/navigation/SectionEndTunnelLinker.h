#pragma once
#include "zelk/gameplay/camera/CamKeep.h"
#include "zelk/gameplay/navigation/AgentTunnelLinker.h"

namespace ZELK {

// The tunnel at the end of a section: after starting the route it moves the level progression on to
// the next level, and input stays off at the end of the route, since the next level takes over.
class SectionEndTunnelLinker : public AgentTunnelLinker {
public:
    bool changeCamera = false;  // kept for data; nothing reads it
    CamID camID = CamID::main;  // kept for data; nothing reads it
    bool isEndGame = false;     // kept for data; nothing reads it

    template <class V>
    void Fields(V& v) {
        AgentTunnelLinker::Fields(v);
        v("changeCamera", changeCamera);
        v("camID", camID);
        v("isEndGame", isEndGame);
    }

protected:
    void OnAgentDetected() override;
};

}  // namespace ZELK
