#include "zelk/gameplay/physics/OverlapDetection.h"

#include <algorithm>

#include "engine/core/Fields.h"
#include "engine/physics/Rigidbody.h"

namespace ZELK {

void OverlapDetection::Awake() {
    if (auto* body = GetComponent<engine::Rigidbody>()) body->isKinematic = true;
}

void OverlapDetection::FixedUpdate() {
    std::erase_if(items, [](const engine::Ref<engine::Collider>& c) { return !c; });
}

void OverlapDetection::OnTriggerEnter(engine::Collider& other) { items.emplace_back(&other); }

void OverlapDetection::OnTriggerExit(engine::Collider& other) {
    auto it = std::find_if(items.begin(), items.end(),
                           [&](const engine::Ref<engine::Collider>& c) { return c.get() == &other; });
    if (it != items.end()) items.erase(it);
}

}  // namespace ZELK

ENGINE_COMPONENT(ZELK::OverlapDetection);
