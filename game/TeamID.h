#pragma once
#include "engine/core/Enum.h"

// Team identity; BLUE is the player's side.
enum class TeamID : int { BLUE = 0, RED = 1 };

ENGINE_ENUM(TeamID, {"BLUE", TeamID::BLUE}, {"RED", TeamID::RED});
