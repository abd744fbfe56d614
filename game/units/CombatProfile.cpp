#include "game/units/CombatProfile.h"

#include "engine/core/Fields.h"

ENGINE_ASSET(CombatProfile);
