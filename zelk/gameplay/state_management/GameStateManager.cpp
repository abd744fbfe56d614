#include "zelk/gameplay/state_management/GameStateManager.h"

#include "engine/core/Fields.h"
#include "engine/core/Log.h"

ENGINE_COMPONENT(ZELK::GameStateManager);

namespace ZELK {
namespace {
engine::Ref<GameStateManager> g_instance;
}

GameStateManager* GameStateManager::Instance() { return g_instance.get(); }

IStateMateAccess<GameState>* GameStateManager::stateAccess() {
    GameStateManager* m = Instance();
    return m ? m->stateMate.get() : nullptr;
}

// Without a manager in the loaded scene the level counts as not yet started.
GameState GameStateManager::State() {
    IStateMateAccess<GameState>* access = stateAccess();
    return access ? access->CurrentState() : GameState::ReadyUp;
}

void GameStateManager::RequestSwitch(GameState gs) {
    GameStateManager* m = Instance();
    if (!m || !m->stateMate) {
        engine::Log::Error("No GameStateManager in the loaded scene; state switch to " +
                           engine::EnumName(gs) + " ignored");
        return;
    }
    m->stateMate->SwitchState(gs);
}

void GameStateManager::Awake() {
    g_instance = this;
    stateMate = std::make_unique<StateMate<GameState>>(GameState::ReadyUp, true, true);
    stateMate->AddTransitionLoop({GameState::ReadyUp, GameState::Game, GameState::Success});
    stateMate->AddTransition(GameState::Game, GameState::Fail, {});
    stateMate->AddTransition(GameState::Fail, GameState::ReadyUp, {});
    stateMate->logStateSwitches = true;
}

void GameStateManager::Start() { stateMate->SetInitialSwitches(); }

}  // namespace ZELK
