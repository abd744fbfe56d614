#pragma once

namespace engine {
class Collider;
struct NavMeshGeometry;
}  // namespace engine

namespace engine::internal {

// Appends a physics collider's shape in world space, placed and scaled as the physics world places it.
// Boxes, spheres and capsules go in as solids; meshes as open surfaces, except the built-in box.
void AppendColliderGeometry(Collider& collider, NavMeshGeometry& out);

}  // namespace engine::internal
