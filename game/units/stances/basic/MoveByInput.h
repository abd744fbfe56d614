#pragma once
#include "engine/core/Routine.h"
#include "game/units/stances/Stance.h"

class IPositionInput;

// Walks a unit to the point its input source points at, or to within attack range of the unit the
// player picked. Units without an input source never run it.
class MoveByInput : public Stance {
public:
    float minimumDistanceToStartMoving = 0.15f;          // [m] with no target picked
    float speedThresholdToDeclareMovementEnded = 0.1f;   // [m/s] below it a move counts as stalled
    float timeFromMoveStartToUseSpeedThreshold = 0.35f;  // [s] grace before the stall test

    template <class V>
    void Fields(V& v) {
        Stance::Fields(v);
        v("minimumDistanceToStartMoving", minimumDistanceToStartMoving);
        v("speedThresholdToDeclareMovementEnded", speedThresholdToDeclareMovementEnded);
        v("timeFromMoveStartToUseSpeedThreshold", timeFromMoveStartToUseSpeedThreshold);
    }

    IPositionInput* input() const { return input_; }

    void OnInit() override;
    bool CanBeExecuted() override;
    void OnExecute(int executionID) override;

private:
    float ArrivalLimit(float noTargetLimit) const;
    engine::Routine Movement(int executionID);
    // A component of the unit's own object: it lives exactly as long as this stance's unit.
    IPositionInput* input_ = nullptr;
};
