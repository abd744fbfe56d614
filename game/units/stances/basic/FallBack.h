#pragma once
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "game/units/stances/Stance.h"

class MarchOnwards;

// Pulls a threatened unit back to a point just behind its closest friendly structure.
class FallBack : public Stance {
public:
    static constexpr float defaultBackOffset = 2.0f;
    static constexpr float safetyRadius = 3.0f;
    static constexpr float targetSafetyRadius = 0.25f;
    engine::Ref<MarchOnwards> marchOnwards;
    engine::Vector3 targetPosition;

    template <class V>
    void Fields(V& v) {
        Stance::Fields(v);
    }

    void SetTargetTowardsSafety();
    bool IsInSafety() const;
    bool IsInTargetSafetyPoint() const;

    void OnInit() override;
    bool CanBeExecuted() override;
    void OnExecute(int executionID) override;
    void OnFinish(int executionID) override;

private:
    engine::Routine Retreat(int executionID);
};
