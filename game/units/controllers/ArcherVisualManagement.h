#pragma once
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

class UnitController;

// Shows the arrow in an archer's hand from the start of an attack until the arrow leaves.
class ArcherVisualManagement : public engine::Component {
public:
    engine::Ref<engine::GameObject> arrowObject;
    engine::Ref<UnitController> unit;
    float arrowCoreEnableDelay = 0.1f;

    template <class V>
    void Fields(V& v) {
        v("arrowObject", arrowObject);
        v("arrowCoreEnableDelay", arrowCoreEnableDelay);
    }

    void Start() override;
    void OnDestroy() override;
    void EnableArrow();
    void DisableArrow();

private:
    engine::Ref<engine::Component> subscribedStance_;
};
