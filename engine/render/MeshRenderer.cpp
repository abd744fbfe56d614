#include "engine/render/MeshRenderer.h"

#include "engine/core/Fields.h"
#include "engine/render/RenderItems.h"

namespace engine {

ENGINE_COMPONENT(MeshRenderer);

namespace {
// Half sizes before scaling, as MeshKind describes the meshes.
Vector3 HalfSize(MeshKind kind) {
    switch (kind) {
        case MeshKind::Capsule:
        case MeshKind::Cylinder:
            return {0.5f, 1.0f, 0.5f};
        case MeshKind::Plane:
            return {5.0f, 0.0f, 5.0f};
        case MeshKind::Quad:
            return {0.5f, 0.5f, 0.0f};
        default:
            return {0.5f, 0.5f, 0.5f};
    }
}
}  // namespace

Bounds MeshRenderer::localBounds() const { return Bounds(Vector3::zero(), HalfSize(mesh) * 2.0f); }

Bounds MeshRenderer::bounds() const {
    Vector3 h = HalfSize(mesh);
    Matrix4x4 m = transform().localToWorldMatrix();
    Bounds b(m.MultiplyPoint3x4(-h), Vector3::zero());
    for (float x : {-h.x, h.x})
        for (float y : {-h.y, h.y})
            for (float z : {-h.z, h.z}) b.Encapsulate(m.MultiplyPoint3x4({x, y, z}));
    return b;
}

void MeshRenderer::CollectDrawItems(std::vector<internal::DrawItem>& out) const {
    internal::DrawItem item = internal::ItemFromMaterial(DrawMaterial());
    item.mesh = mesh;
    item.model = internal::ToGlm(transform().localToWorldMatrix());
    item.castShadows = castShadows;
    item.receiveShadows = receiveShadows;
    out.push_back(item);
}

}  // namespace engine
