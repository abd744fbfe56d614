#pragma once
#include "engine/core/Math.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/render/Camera.h"
#include "zelk/extensions/ComponentExtender.h"

namespace ZELK {

// Ray queries from a camera through a screen point (pixels, origin bottom-left) or along a node's
// forward direction. "Pressed" means the engine's pointer button 0 is held. A query that misses or
// is not pressed leaves `hit` empty.
class RayCastExtender {
public:
    static bool DoesRayHit(const engine::Camera& cam, engine::Vector2 screenPos, engine::RaycastHit& hit,
                           int layers, float maxDist);
    static bool DoesMousePositionRayHit(const engine::Camera& cam, engine::RaycastHit& hit, int layers,
                                        float maxDist);
    static bool IsMousePressedAndHitting(const engine::Camera& cam, engine::RaycastHit& hit, int layers,
                                         float maxDist);
    // The T on the hit object (the rigid body's object when the collider has one); none on a miss.
    template <class T>
    static T* IsMousePressedAndHittingType(const engine::Camera& cam, int layers, float maxDist) {
        engine::RaycastHit hit;
        if (!IsMousePressedAndHitting(cam, hit, layers, maxDist)) return nullptr;
        engine::Transform* t = hit.transform();
        return t ? t->gameObject().GetComponent<T>() : nullptr;
    }

    static bool DoesForwardRayHit(const engine::Transform& node, engine::RaycastHit& hit, int layers,
                                  float maxDist);
    // The nearest T at or above the hit collider's node; none on a miss.
    template <class T>
    static T* DoesForwardRayHit(const engine::Transform& node, int layers, float maxDist) {
        engine::RaycastHit hit;
        if (!DoesForwardRayHit(node, hit, layers, maxDist)) return nullptr;
        return ComponentExtender::GetHigherComponent<T>(hit.collider.get());
    }
    static bool IsMousePressedAndHitting(const engine::Transform& node, engine::RaycastHit& hit, int layers,
                                         float maxDist);
    template <class T>
    static T* IsMousePressedAndHittingType(const engine::Transform& node, int layers, float maxDist) {
        engine::RaycastHit hit;
        if (!IsMousePressedAndHitting(node, hit, layers, maxDist)) return nullptr;
        return ComponentExtender::GetHigherComponent<T>(hit.collider.get());
    }
};

}  // namespace ZELK
