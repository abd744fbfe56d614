#include "game/TeamTag.h"

#include "engine/core/Fields.h"

ENGINE_COMPONENT(TeamTag);
