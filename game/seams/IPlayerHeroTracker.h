#pragma once
#include "engine/core/Math.h"

class UnitController;

// Follows the player's hero; the tutorial reads its position and colours the hero's range ring.
class IPlayerHeroTracker {
public:
    virtual ~IPlayerHeroTracker() = default;
    virtual engine::Vector3 Position() const = 0;
    virtual UnitController* HeroUnit() const = 0;
    virtual engine::Color RingColor() const = 0;
    virtual void SetRingColor(engine::Color color) = 0;
};
