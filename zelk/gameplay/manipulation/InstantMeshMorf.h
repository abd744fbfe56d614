#pragma once
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshKind.h"

namespace ZELK {

// A built-in mesh stretched per axis, for giving the two shapes of a morph in data.
struct MorphShape {
    engine::MeshKind kind = engine::MeshKind::Sphere;
    engine::Vector3 scale{1, 1, 1};

    template <class V>
    void Fields(V& v) {
        v("kind", kind);
        v("scale", scale);
    }
};

// Shows, on the MeshRenderer beside it, a blend of two meshes with the same vertices: every vertex
// position and normal is mesh0's moved `progress` of the way to mesh1's (normals are not renormalised).
class InstantMeshMorf : public engine::Component {
public:
    // Set in code; when missing on waking they are made from the shapes below.
    std::shared_ptr<const engine::Mesh> mesh0;
    std::shared_ptr<const engine::Mesh> mesh1;
    MorphShape shape0;
    MorphShape shape1;
    float progress = 0;  // [0..1] from mesh0 to mesh1

    template <class V>
    void Fields(V& v) {
        v("shape0", shape0);
        v("shape1", shape1);
        v("progress", progress);
    }

    // Replaces the shown mesh by the blend at progress; with meshes of different vertex counts logs
    // "mesh vertex count dont match" and leaves the shown mesh as it is.
    void MorfNow();

    void Awake() override;

    static std::shared_ptr<engine::Mesh> Build(const MorphShape& shape);
};

}  // namespace ZELK
