#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/physics/Collider.h"

namespace ZELK {

// Keeps the list of colliders inside the trigger of its object's rigid body, in the order they came.
// A collider destroyed while inside leaves the list at the next physics step.
class OverlapDetection : public engine::Component {
public:
    std::vector<engine::Ref<engine::Collider>> items;

    template <class V>
    void Fields(V&) {}

    bool IsOverLapping() const { return !items.empty(); }

    void Awake() override;
    void FixedUpdate() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;
};

}  // namespace ZELK
