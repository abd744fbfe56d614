#include "game/MatchUpUnit.h"

#include "engine/core/Fields.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

ENGINE_COMPONENT(MatchUpUnit);
