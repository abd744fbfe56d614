#pragma once
#include "engine/core/Enum.h"

// Hero identity; also the index of the hero's stat profile in the match controller's list.
enum class HeroID : int { None = -1, Robin = 0, Merlin = 1, Arthur = 2 };

ENGINE_ENUM(HeroID, {"None", HeroID::None}, {"Robin", HeroID::Robin}, {"Merlin", HeroID::Merlin},
            {"Arthur", HeroID::Arthur});
