#pragma once
#include "engine/core/Math.h"

class AutoAttack;
class UnitController;

// A source of movement orders for a unit: where to go and whom it prefers to attack. The input movement
// stance reads it from a component on the unit's own object; the player's hero control implements it.
class IPositionInput {
public:
    virtual ~IPositionInput() = default;
    // The player is steering right now.
    virtual bool IsInputting() const = 0;
    // The world point the unit is to reach; the stance writes the unit's own position when a move ends.
    virtual engine::Vector3 Position() const = 0;
    virtual void SetPosition(engine::Vector3 position) = 0;
    // The unit's attack stance, for its attack range; may be null.
    virtual AutoAttack* attackControl() const = 0;
    // The unit the player has picked, or null.
    virtual UnitController* TargetUnit() const = 0;
};
