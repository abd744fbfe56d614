#pragma once
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/ExecutionOrder.h"
#include "zelk/gameplay/state_management/GameState.h"
#include "zelk/gameplay/state_management/StateMate.h"

namespace ZELK {

// Owns the level's one global state machine: ReadyUp -> Game -> Success or Fail -> ReadyUp.
class GameStateManager : public engine::Component {
public:
    static constexpr int executionOrder = engine::ExecutionOrder::GameStateManager;

    static GameStateManager* Instance();
    static IStateMateAccess<GameState>* stateAccess();
    static GameState State();
    static bool inGame() { return State() == GameState::Game; }
    static bool isGameOver() { return State() == GameState::Success || State() == GameState::Fail; }
    static bool hasWon() { return State() == GameState::Success; }
    static void RequestSwitch(GameState gs);

    template <class V>
    void Fields(V&) {}

    void Awake() override;
    void Start() override;

private:
    std::unique_ptr<StateMate<GameState>> stateMate;
};

}  // namespace ZELK
