#pragma once
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

class UnitController;

// Shows the arrow in an archer's hand from the start of an attack until the arrow leaves. Disabled (a
// dead archer back in the pool), it hides the arrow and forgets a show still due.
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
    void OnDisable() override;
    void OnDestroy() override;
    void EnableArrow();
    void DisableArrow();

private:
    engine::Ref<engine::Component> subscribedStance_;
    int hides_ = 0;  // a delayed show meant for an attack before the last hide does nothing
};
