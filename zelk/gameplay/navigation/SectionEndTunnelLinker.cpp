#include "zelk/gameplay/navigation/SectionEndTunnelLinker.h"

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "zelk/gameplay/level_management/GameLevelManager.h"

namespace ZELK {

void SectionEndTunnelLinker::OnAgentDetected() {
    AgentTunnelLinker::OnAgentDetected();
    if (GameLevelManager* levels = GameLevelManager::Instance())
        levels->EvolveToNextLevel();
    else
        engine::Log::Warning("SectionEndTunnelLinker on \"" + gameObject().name +
                             "\": no level manager to move on to the next level");
    inExternalTransition = true;
}

}  // namespace ZELK

ENGINE_COMPONENT(ZELK::SectionEndTunnelLinker);
