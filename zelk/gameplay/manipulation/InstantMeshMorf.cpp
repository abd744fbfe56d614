#include "zelk/gameplay/manipulation/InstantMeshMorf.h"

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/MeshRenderer.h"

namespace ZELK {

std::shared_ptr<engine::Mesh> InstantMeshMorf::Build(const MorphShape& shape) {
    std::shared_ptr<engine::Mesh> mesh = engine::Mesh::FromKind(shape.kind);
    for (engine::Vector3& p : mesh->vertices) p = engine::Vector3::Scale(p, shape.scale);
    return mesh;
}

void InstantMeshMorf::Awake() {
    if (!mesh0) mesh0 = Build(shape0);
    if (!mesh1) mesh1 = Build(shape1);
}

void InstantMeshMorf::MorfNow() {
    if (!mesh0 || !mesh1) {
        engine::Log::Error("InstantMeshMorf on \"" + gameObject().name + "\": a mesh to blend is missing");
        return;
    }
    // Spelled as the toolkit has always logged it.
    if (mesh0->vertexCount() != mesh1->vertexCount()) {
        engine::Log::Error("mesh vertex count dont match");
        return;
    }
    auto* renderer = GetComponent<engine::MeshRenderer>();
    if (!renderer) {
        engine::Log::Error("InstantMeshMorf on \"" + gameObject().name +
                           "\": no MeshRenderer to show the blend");
        return;
    }
    auto blend = std::make_shared<engine::Mesh>(*mesh0);
    blend->name = mesh0->name + " morph";
    float t = engine::Mathf::Clamp01(progress);
    for (size_t i = 0; i < blend->vertices.size(); ++i)
        blend->vertices[i] = engine::Vector3::LerpUnclamped(mesh0->vertices[i], mesh1->vertices[i], t);
    size_t normals = std::min(mesh0->normals.size(), mesh1->normals.size());
    blend->normals.resize(normals);
    for (size_t i = 0; i < normals; ++i)
        blend->normals[i] = engine::Vector3::LerpUnclamped(mesh0->normals[i], mesh1->normals[i], t);
    renderer->SetMesh(std::move(blend));
}

}  // namespace ZELK

ENGINE_COMPONENT(ZELK::InstantMeshMorf);
