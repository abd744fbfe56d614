#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {
class Camera;
}

namespace ZELK {

// Projects the pointer onto a fixed plane in the world: the plane through this node with the node's
// forward direction as its normal, taken when it wakes. The node itself moves to the last hit.
class PlaneInputController : public engine::Component {
public:
    engine::Ref<engine::Camera> cam;

    template <class V>
    void Fields(V& v) {
        v("cam", cam);
    }

    static PlaneInputController* Instance() { return _instance.get(); }
    // Where the camera ray through the pointer position plus mouseOffset (screen pixels) meets the
    // plane in front of the camera; the zero vector when it runs along the plane, meets it behind the
    // camera, or there is no controller or camera.
    static engine::Vector3 GetInputPointOnPlane(engine::Vector2 mouseOffset = {});

    engine::Vector3 planeNormal() const { return normal_; }
    float planeDistance() const { return distance_; }  // the plane holds p with normal · p + distance = 0
    engine::Vector3 lastHit() const { return lastHit_; }

    void Awake() override;

private:
    engine::Vector3 PointOnPlane(engine::Vector2 screenPoint);

    engine::Vector3 normal_{0, 0, 1};
    float distance_ = 0;
    engine::Vector3 lastHit_;

    static engine::Ref<PlaneInputController> _instance;
    static const bool resetRegistered_;
};

}  // namespace ZELK
