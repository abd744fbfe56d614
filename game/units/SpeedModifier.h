#pragma once
#include <memory>

// A fraction added to a unit's speed multiplier (-0.5 halves the speed). Units keep the very record
// they were given, so the giver removes the same record later.
struct SpeedModifier {
    float value = 0.0f;
};
using SpeedModifierPtr = std::shared_ptr<SpeedModifier>;
