/*
 * Registers the hero card as an engine component; its data sits in the header.
 */
#include "game/HeroSelectionButton.h"

#include "engine/core/Fields.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

ENGINE_COMPONENT(HeroSelectionButton);
