#include "engine/navigation/NavMeshSurface.h"

#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/navigation/ColliderGeometry.h"
#include "engine/navigation/NavMeshBuilder.h"
#include "engine/navigation/NavMeshSource.h"
#include "engine/navigation/NavigationService.h"

ENGINE_ENUM(engine::NavMeshCollectGeometry, {"RenderMeshes", engine::NavMeshCollectGeometry::RenderMeshes},
            {"PhysicsColliders", engine::NavMeshCollectGeometry::PhysicsColliders});
ENGINE_ENUM(engine::CollectObjects, {"All", engine::CollectObjects::All},
            {"Children", engine::CollectObjects::Children});

namespace engine {

ENGINE_COMPONENT(NavMeshSurface);

namespace {

std::string Named(const NavMeshSurface& s) { return "NavMeshSurface on \"" + s.gameObject().name + "\""; }

}  // namespace

bool NavMeshSurface::BuildNavMesh() {
    if (useGeometry != NavMeshCollectGeometry::PhysicsColliders) {
        Log::Error(Named(*this) + ": only PhysicsColliders can be collected; nothing baked");
        return false;
    }
    NavMeshGeometry geometry;
    for (Component* c : internal::AllComponents()) {
        if (!c->isActiveAndEnabled()) continue;
        if (collectObjects == CollectObjects::Children && !c->transform().IsChildOf(transform())) continue;
        if (const auto* source = dynamic_cast<const NavMeshSource*>(c)) {
            if (layerMask.Contains(source->navMeshLayer())) source->CollectNavMeshGeometry(geometry);
        } else if (auto* collider = dynamic_cast<Collider*>(c)) {
            if (layerMask.Contains(c->gameObject().layer)) internal::AppendColliderGeometry(*collider, geometry);
        }
    }

    internal::NavMeshBuildSettings settings;
    settings.agentRadius = agentRadius;
    settings.agentHeight = agentHeight;
    settings.agentClimb = agentClimb;
    settings.agentSlope = agentSlope;
    settings.cellSize = overrideVoxelSize ? voxelSize : agentRadius / 3.0f;
    settings.cellHeight = settings.cellSize * 0.5f;
    settings.minRegionArea = minRegionArea;
    std::vector<glm::vec3> vertices;
    vertices.reserve(geometry.vertices.size());
    for (const Vector3& v : geometry.vertices) vertices.emplace_back(v.x, v.y, v.z);
    std::vector<internal::NavMeshSolid> solids;
    solids.reserve(geometry.solids.size());
    for (const NavMeshGeometry::Solid& s : geometry.solids) solids.push_back({s.firstTriangle, s.triangleCount});
    internal::NavMeshBuildResult result =
        internal::NavMeshBuilder::Build(vertices, geometry.indices, settings, solids);
    if (!result.mesh) {
        Log::Error(Named(*this) + ": navmesh not built: " + result.error);
        return false;
    }
    data_ = std::move(result.mesh);
    if (isActiveAndEnabled())
        if (internal::NavigationService* nav = internal::NavigationService::Current()) nav->SetSurfaceMesh(*this, data_);
    return true;
}

void NavMeshSurface::RemoveData() {
    data_.reset();
    if (internal::NavigationService* nav = internal::NavigationService::Current()) nav->RemoveSurface(*this);
}

int NavMeshSurface::polygonCount() const { return data_ ? data_->polygonCount() : 0; }

void NavMeshSurface::OnEnable() {
    if (!data_) return;
    if (internal::NavigationService* nav = internal::NavigationService::Current()) nav->SetSurfaceMesh(*this, data_);
}

void NavMeshSurface::OnDisable() {
    if (internal::NavigationService* nav = internal::NavigationService::Current()) nav->RemoveSurface(*this);
}

}  // namespace engine
