#pragma once

namespace engine {

// The built-in meshes, all centred on the origin, in world units before scaling:
// Box 1 x 1 x 1; Sphere diameter 1; Capsule diameter 1, height 2 along y; Cylinder diameter 1,
// height 2; Cone base diameter 1 at y = -0.5, tip at y = 0.5; Plane 10 x 10 on xz facing +y;
// Quad 1 x 1 on xy facing -z (towards a camera that looks along +z).
enum class MeshKind { Box, Sphere, Capsule, Cylinder, Cone, Plane, Quad };

inline constexpr int kMeshKindCount = 7;

}  // namespace engine
