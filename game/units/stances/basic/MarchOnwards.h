#pragma once
#include "engine/core/Math.h"
#include "engine/core/Routine.h"
#include "game/units/stances/Stance.h"

namespace engine {
struct Ray;
}

// Sends a unit towards the enemy nexus, first steering it back to the lane when it strayed too far.
class MarchOnwards : public Stance {
public:
    static constexpr float reachedThreshold = 1.0f;
    static constexpr float maxDeviationDistance = 5.0f;
    float leadDistance = 3.0f;
    engine::Vector3 targetPosition;

    template <class V>
    void Fields(V& v) {
        Stance::Fields(v);
        v("leadDistance", leadDistance);
    }

    float GetOffPathDistance(const engine::Ray& ray) const;
    void SetTargetTowardsPath();
    void SetTargetTowardsEnemyNexus();

    bool CanBeExecuted() override;
    void OnExecute(int executionID) override;
    void OnFinish(int executionID) override;

private:
    engine::Routine ArrivalCheck(int executionID);
};
