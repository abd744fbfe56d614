#include "game/MatchUp.h"

#include "engine/core/Fields.h"

ENGINE_ASSET(MatchUp);
