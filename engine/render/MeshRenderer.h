#pragma once
#include <memory>

#include "engine/core/Enum.h"
#include "engine/physics/Bounds.h"
#include "engine/render/MeshKind.h"
#include "engine/render/Renderer.h"

namespace engine {

class Mesh;

// Draws one of the built-in meshes (see MeshKind), or a Mesh set in code, with its object's placement
// and its material.
class MeshRenderer : public Renderer {
public:
    MeshKind mesh = MeshKind::Box;

    // Drawn instead of `mesh` while set; null goes back to the built-in one.
    void SetMesh(std::shared_ptr<Mesh> shown) { shown_ = std::move(shown); }
    const std::shared_ptr<Mesh>& shownMesh() const { return shown_; }

    template <class V>
    void Fields(V& v) {
        Renderer::Fields(v);
        v("mesh", mesh);
    }

    void CollectDrawItems(std::vector<internal::DrawItem>& out) const override;
    // The box around the mesh in its object's own space, before the object's scale.
    Bounds localBounds() const;
    // A few points in the object's own space whose hull holds the mesh and hugs it: the corners of a
    // box, the tip and base ring of a cone, rings around cylinders, capsules and spheres; the vertices
    // of a Mesh set in code.
    const std::vector<Vector3>& localOutline() const;
    // The world box around the mesh as its object is placed now.
    Bounds bounds() const;

private:
    std::shared_ptr<Mesh> shown_;
};

}  // namespace engine

ENGINE_ENUM(engine::MeshKind, {"Box", engine::MeshKind::Box}, {"Sphere", engine::MeshKind::Sphere},
            {"Capsule", engine::MeshKind::Capsule}, {"Cylinder", engine::MeshKind::Cylinder},
            {"Cone", engine::MeshKind::Cone}, {"Plane", engine::MeshKind::Plane},
            {"Quad", engine::MeshKind::Quad});
