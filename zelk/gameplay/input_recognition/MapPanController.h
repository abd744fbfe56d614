#pragma once
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace ZELK {

class DragReporter;

// Pans a node (a camera rig, say) over the ground plane from drag deltas, with inertia: deltas push a
// velocity that decays at rate 10 per second, and the pan offset stays within ±positionRange. Deltas
// count only while the press is on a trigger area.
class MapPanController : public engine::Component {
public:
    engine::Ref<DragReporter> dragReporter;
    engine::Ref<engine::Transform> dragTarget;
    engine::Vector2 dragMult{1, 1};         // per axis, on the resolution-normalised deltas
    engine::Vector2 positionRange{10, 10};  // [world units, >= 0] the offset is clamped to ±range
    float maxSpeed = 20;                    // [world units/s, >= 0] the longest pan velocity

    template <class V>
    void Fields(V& v) {
        v("dragReporter", dragReporter);
        v("dragTarget", dragTarget);
        v("dragMult", dragMult);
        v("positionRange", positionRange);
        v("maxSpeed", maxSpeed);
    }

    engine::Event<> onPanApplied;  // after every applied position

    // Sets the pan offset (x along right, y along forward) and applies it, clamped.
    void Focus(engine::Vector2 position);
    engine::Vector2 offset() const { return {x_, y_}; }
    engine::Vector2 velocity() const { return velocity_; }

    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    void OnDragDelta(engine::Vector2 delta);
    void Apply();

    engine::Vector2 velocity_;
    engine::Vector2 resolutionMultiplier_{1, 1};
    engine::Vector3 forward_;
    engine::Vector3 right_;
    float startHeight_ = 0;
    float x_ = 0;
    float y_ = 0;
    bool listening_ = false;
};

}  // namespace ZELK
