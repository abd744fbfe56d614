#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"

class UnitController;

// Starts, every frame of play, the unit's highest-priority stance that can run.
class BaseCommander : public engine::Component {
public:
    bool log = false;  // log every start and stop of a stance of this unit
    engine::Ref<UnitController> unitController;
    int commandIndex = 0;  // the next execution id

    template <class V>
    void Fields(V& v) {
        v("log", log);
    }

    void Start() override;
    void Update() override;
    // One decision of the loop; Update runs it while the game is on.
    void Decide();
};
