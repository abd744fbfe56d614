#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/physics/RaycastHit.h"

namespace ZELK {

// A marker of where the brush touches: it glides onto the contact point, facing into the surface, and
// waits a little in front of the camera under the action point while the brush touches nothing. Every
// tracker joins one list while it lives; the static calls move and show them all.
class InteractionPointTracker : public engine::Component {
public:
    float lerpRate = 20;                         // [1/s] how fast it closes in on its targets
    float idleDistance = 1.2f;                   // [world units] in front of the camera when idle
    engine::Ref<engine::GameObject> visualRoot;  // shown while the tracker is active
    float scaleMult = 1;

    template <class V>
    void Fields(V& v) {
        v("lerpRate", lerpRate);
        v("idleDistance", idleDistance);
        v("visualRoot", visualRoot);
        v("scaleMult", scaleMult);
    }

    // Every living tracker, in the order they woke. Valid until a tracker wakes or is destroyed.
    static const std::vector<InteractionPointTracker*>& allTrackers();
    // One step of every tracker towards the contact (active) or its idle point.
    static void ReportWork(bool active, const engine::RaycastHit& hit);
    // Shows or hides every tracker whose state differs; a shown one lands on its targets at once.
    static void UpdateVisual(bool enable);

    bool isActive() const { return active_; }
    engine::Vector3 targetPosition() const { return targetPosition_; }

    void Awake() override;
    void OnDestroy() override;

private:
    void Step(bool active, const engine::RaycastHit& hit);
    void Show(bool enable);

    engine::Vector3 targetScale_{1, 1, 1};
    engine::Vector3 targetPosition_;
    engine::Quaternion targetRotation_;
    engine::Vector3 scaleAtWake_{1, 1, 1};
    bool active_ = false;
};

}  // namespace ZELK
