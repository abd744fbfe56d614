#pragma once
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {

class Collider;
class Rigidbody;
class Transform;

// What a cast hit. `collider` reads empty once the collider is destroyed.
struct RaycastHit {
    Vector3 point;
    Vector3 normal;
    float distance = 0;
    Ref<Collider> collider;
    Vector2 textureCoord;           // mesh colliders with uvs; zero otherwise
    Vector3 barycentricCoordinate;  // mesh colliders; zero otherwise
    int triangleIndex = -1;         // mesh colliders; -1 otherwise

    // The hit collider's rigid body, or null.
    Rigidbody* rigidbody() const;
    // The rigid body's transform when the collider has one, otherwise the collider's; null once gone.
    Transform* transform() const;
};

}  // namespace engine
