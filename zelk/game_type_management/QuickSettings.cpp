#include "zelk/game_type_management/QuickSettings.h"

#include "engine/core/Fields.h"

ENGINE_ASSET(ZELK::QuickSettings);
