#pragma once

class UnitController;

// The mark on the unit the player's hero is aiming at.
class ITargetIndicator {
public:
    virtual ~ITargetIndicator() = default;
    virtual void SetTarget(UnitController* target) = 0;
    virtual void ClearFromTarget(UnitController* target) = 0;
};
