#pragma once
#include "engine/core/Enum.h"

namespace ZELK {

// The global state of a level.
enum class GameState : int { ReadyUp = -1, Game = 0, Success = 1, Fail = 2 };

}  // namespace ZELK

ENGINE_ENUM(ZELK::GameState, {"ReadyUp", ZELK::GameState::ReadyUp}, {"Game", ZELK::GameState::Game},
            {"Success", ZELK::GameState::Success}, {"Fail", ZELK::GameState::Fail});
