#pragma once
#include "engine/core/Enum.h"
#include "engine/physics/Bounds.h"
#include "engine/render/MeshKind.h"
#include "engine/render/Renderer.h"

namespace engine {

// Draws one of the built-in meshes (see MeshKind) with its object's placement and its material.
class MeshRenderer : public Renderer {
public:
    MeshKind mesh = MeshKind::Box;

    template <class V>
    void Fields(V& v) {
        Renderer::Fields(v);
        v("mesh", mesh);
    }

    void CollectDrawItems(std::vector<internal::DrawItem>& out) const override;
    // The box around the mesh in its object's own space, before the object's scale.
    Bounds localBounds() const;
    // A few points in the object's own space whose hull holds the mesh and hugs it: the corners of a
    // box, the tip and base ring of a cone, rings around cylinders, capsules and spheres.
    const std::vector<Vector3>& localOutline() const;
    // The world box around the mesh as its object is placed now.
    Bounds bounds() const;
};

}  // namespace engine

ENGINE_ENUM(engine::MeshKind, {"Box", engine::MeshKind::Box}, {"Sphere", engine::MeshKind::Sphere},
            {"Capsule", engine::MeshKind::Capsule}, {"Cylinder", engine::MeshKind::Cylinder},
            {"Cone", engine::MeshKind::Cone}, {"Plane", engine::MeshKind::Plane},
            {"Quad", engine::MeshKind::Quad});
