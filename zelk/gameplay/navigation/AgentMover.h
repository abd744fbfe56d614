#pragma once
#include <functional>

#include "engine/animation/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/navigation/NavMeshAgent.h"

namespace ZELK {

class DragReporter;

// Walks a character on the navmesh where a drag points: the drag's travel, turned by the camera,
// places the tracker and the agent heads for it; lifting the finger stops it. It can also be taken
// over to walk straight to a point off the navmesh (ForceDestination), with input switched off.
// The object carries the NavMeshAgent and the DragReporter it uses.
class AgentMover : public engine::Component {
public:
    float speedM = 1;                             // [world units per drag pixel]
    engine::Vector2 inputMultiplier{1, 1};        // per axis: x sideways, y forward
    engine::Ref<engine::Transform> camTransform;  // the main camera's when not set
    engine::Ref<engine::Animator> anim;           // may be missing; gets the float "speed"
    float externallyAssignedSpeed = 0;            // [world units/s] reported while a route is forced
    engine::Ref<engine::Transform> tracker;       // the drag target marker

    template <class V>
    void Fields(V& v) {
        v("speedM", speedM);
        v("inputMultiplier", inputMultiplier);
        v("camTransform", camTransform);
        v("anim", anim);
        v("externallyAssignedSpeed", externallyAssignedSpeed);
        v("tracker", tracker);
    }

    engine::NavMeshAgent* nvAgent() const { return nvAgent_.get(); }
    DragReporter* dr() const;
    bool registered() const { return registered_; }
    bool inForcedMove() const { return forced_; }
    // The agent's speed while it follows input, else the assigned one.
    float AnimSpeed() const;

    void RegisterToInput();
    void DeregisterFromInput();
    // Walks straight to `position` at `speed` (0: the agent's own speed) with the agent switched off;
    // `idle` reports speed 0 to the animation. onComplete runs on arrival, once the agent is back on.
    // Input stays off.
    void ForceDestination(engine::Vector3 position, std::function<void()> onComplete, float speed, bool idle);

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void OnDragStart(engine::Vector2 start);
    void OnDrag(engine::Vector2 total);
    void OnDragEnd(engine::Vector2 end);

    engine::Ref<engine::NavMeshAgent> nvAgent_;
    engine::Ref<DragReporter> dr_;
    bool registered_ = false;
    bool forced_ = false;
};

}  // namespace ZELK
