#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"

class UnitController;

// The marker on the unit the player's hero aims at: it rides on that unit and is shown exactly while it
// marks one. One per level scene, set when it wakes.
class PlayerTargetIndicator : public engine::Component {
public:
    static constexpr float kHeight = 0.15f;  // [m] above the marked unit's position

    static PlayerTargetIndicator* instance();
    engine::Ref<UnitController> current;

    template <class V>
    void Fields(V&) {}

    // Marks `target`; null clears the mark.
    void SetTarget(UnitController* target);
    // Clears the mark only when it is on `target`.
    void ClearFromTarget(UnitController* target);

    void Awake() override;
};
