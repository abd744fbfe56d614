#include "engine/render/MeshRenderer.h"

#include <array>
#include <cmath>
#include <initializer_list>

#include "engine/core/Fields.h"
#include "engine/render/Mesh.h"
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
// Eight points around a circle of radius r at height y, on a ring that holds the circle.
void Ring(std::vector<Vector3>& out, float y, float r) {
    const float held = r / std::cos(Mathf::PI / 8.0f);
    for (int i = 0; i < 8; ++i) {
        float a = Mathf::PI / 4.0f * static_cast<float>(i);
        out.push_back({held * std::cos(a), y, held * std::sin(a)});
    }
}

// Rings at the given latitudes (degrees) and the poles of those signs, around a ball of radius r at
// height y; pushed out by 9 %, the least that lets their hull hold the ball.
void Ball(std::vector<Vector3>& out, float y, float r, std::initializer_list<float> latitudes) {
    const float held = r * 1.09f;
    for (float lat : latitudes) {
        float rad = lat * Mathf::Deg2Rad;
        Ring(out, y + std::sin(rad) * held, std::cos(rad) * held);
        if (lat > 0) out.push_back({0, y + held, 0});
        if (lat < 0) out.push_back({0, y - held, 0});
    }
}

std::vector<Vector3> Outline(MeshKind kind) {
    std::vector<Vector3> out;
    Vector3 h = HalfSize(kind);
    switch (kind) {
        case MeshKind::Sphere:
            Ball(out, 0.0f, 0.5f, {0.0f, 45.0f, -45.0f});
            break;
        case MeshKind::Capsule:
            Ball(out, 0.5f, 0.5f, {0.0f, 45.0f});
            Ball(out, -0.5f, 0.5f, {0.0f, -45.0f});
            break;
        case MeshKind::Cylinder:
            Ring(out, 1.0f, 0.5f);
            Ring(out, -1.0f, 0.5f);
            break;
        case MeshKind::Cone:
            Ring(out, -0.5f, 0.5f);
            out.push_back({0, 0.5f, 0});
            break;
        default:
            for (float x : {-h.x, h.x})
                for (float y : {-h.y, h.y})
                    for (float z : {-h.z, h.z}) out.push_back({x, y, z});
            break;
    }
    return out;
}
}  // namespace

const std::vector<Vector3>& MeshRenderer::localOutline() const {
    if (shown_ && !shown_->vertices.empty()) return shown_->vertices;
    static const std::array<std::vector<Vector3>, kMeshKindCount> outlines = [] {
        std::array<std::vector<Vector3>, kMeshKindCount> all;
        for (int k = 0; k < kMeshKindCount; ++k)
            all[static_cast<size_t>(k)] = Outline(static_cast<MeshKind>(k));
        return all;
    }();
    return outlines[static_cast<size_t>(mesh)];
}

Bounds MeshRenderer::localBounds() const {
    if (!shown_ || shown_->vertices.empty()) return Bounds(Vector3::zero(), HalfSize(mesh) * 2.0f);
    Bounds b(shown_->vertices.front(), Vector3::zero());
    for (Vector3 v : shown_->vertices) b.Encapsulate(v);
    return b;
}

Bounds MeshRenderer::bounds() const {
    Bounds local = localBounds();
    Matrix4x4 m = transform().localToWorldMatrix();
    Bounds b(m.MultiplyPoint3x4(local.min()), Vector3::zero());
    for (float x : {local.min().x, local.max().x})
        for (float y : {local.min().y, local.max().y})
            for (float z : {local.min().z, local.max().z}) b.Encapsulate(m.MultiplyPoint3x4({x, y, z}));
    return b;
}

void MeshRenderer::CollectDrawItems(std::vector<internal::DrawItem>& out) const {
    internal::DrawItem item = internal::ItemFromMaterial(DrawMaterial());
    item.mesh = mesh;
    item.customMesh = shown_.get();
    item.model = internal::ToGlm(transform().localToWorldMatrix());
    item.castShadows = castShadows;
    item.receiveShadows = receiveShadows;
    out.push_back(item);
}

}  // namespace engine
