#include "zelk/extensions/RayCastExtender.h"

#include "engine/input/Input.h"
#include "engine/physics/Collider.h"

namespace ZELK {

bool RayCastExtender::DoesRayHit(const engine::Camera& cam, engine::Vector2 screenPos,
                                 engine::RaycastHit& hit, int layers, float maxDist) {
    engine::Ray ray = cam.ScreenPointToRay(engine::Vector3(screenPos.x, screenPos.y, 0));
    return engine::Physics::Raycast(ray.origin, ray.direction, hit, maxDist, layers);
}

bool RayCastExtender::DoesMousePositionRayHit(const engine::Camera& cam, engine::RaycastHit& hit, int layers,
                                              float maxDist) {
    engine::Vector3 p = engine::Input::mousePosition();
    return DoesRayHit(cam, {p.x, p.y}, hit, layers, maxDist);
}

bool RayCastExtender::IsMousePressedAndHitting(const engine::Camera& cam, engine::RaycastHit& hit, int layers,
                                               float maxDist) {
    if (engine::Input::GetMouseButton(0)) return DoesMousePositionRayHit(cam, hit, layers, maxDist);
    hit = {};
    return false;
}

bool RayCastExtender::DoesForwardRayHit(const engine::Transform& node, engine::RaycastHit& hit, int layers,
                                        float maxDist) {
    return engine::Physics::Raycast(node.position(), node.forward().normalized(), hit, maxDist, layers);
}

bool RayCastExtender::IsMousePressedAndHitting(const engine::Transform& node, engine::RaycastHit& hit,
                                               int layers, float maxDist) {
    if (engine::Input::GetMouseButton(0)) return DoesForwardRayHit(node, hit, layers, maxDist);
    hit = {};
    return false;
}

}  // namespace ZELK
