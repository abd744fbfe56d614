#include "engine/navigation/NavMeshSurface.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/navigation/ColliderGeometry.h"
#include "engine/navigation/NavMeshBuilder.h"
#include "engine/navigation/NavMeshSource.h"
#include "engine/navigation/NavigationService.h"
#include "engine/physics/Collider.h"

ENGINE_ENUM(engine::NavMeshCollectGeometry, {"RenderMeshes", engine::NavMeshCollectGeometry::RenderMeshes},
            {"PhysicsColliders", engine::NavMeshCollectGeometry::PhysicsColliders});
ENGINE_ENUM(engine::CollectObjects, {"All", engine::CollectObjects::All},
            {"Children", engine::CollectObjects::Children});

namespace engine {

ENGINE_COMPONENT(NavMeshSurface);

namespace {

std::string Named(const NavMeshSurface& s) { return "NavMeshSurface on \"" + s.gameObject().name + "\""; }

uint64_t Mix(uint64_t h, uint64_t v) {
    h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
    return h;
}
uint64_t Bits(float f) {
    uint32_t b;
    std::memcpy(&b, &f, sizeof b);
    return b;
}

// The record of what a source added to `geometry` since the counts given.
NavMeshSurface::BakedSource Record(const Component& source, const NavMeshGeometry& geometry,
                                   size_t firstVertex, size_t firstIndex, size_t firstSolid) {
    NavMeshSurface::BakedSource r;
    r.id = source.id().Key();
    uint64_t h = 0;
    bool first = true;
    for (size_t i = firstVertex; i < geometry.vertices.size(); ++i) {
        const Vector3& v = geometry.vertices[i];
        h = Mix(Mix(Mix(h, Bits(v.x)), Bits(v.y)), Bits(v.z));
        if (first) {
            r.minX = r.maxX = v.x;
            r.minZ = r.maxZ = v.z;
            first = false;
        }
        r.minX = std::min(r.minX, v.x);
        r.maxX = std::max(r.maxX, v.x);
        r.minZ = std::min(r.minZ, v.z);
        r.maxZ = std::max(r.maxZ, v.z);
    }
    for (size_t i = firstIndex; i < geometry.indices.size(); ++i)
        h = Mix(h, static_cast<uint64_t>(geometry.indices[i] - static_cast<int>(firstVertex)));
    const int firstTriangle = static_cast<int>(firstIndex / 3);
    for (size_t i = firstSolid; i < geometry.solids.size(); ++i)
        h = Mix(Mix(h, static_cast<uint64_t>(geometry.solids[i].firstTriangle - firstTriangle)),
                static_cast<uint64_t>(geometry.solids[i].triangleCount));
    r.hash = h;
    return r;
}

// Footprints of the sources that came, went or changed between two records sorted by id.
std::vector<internal::NavMeshArea> Changes(const std::vector<NavMeshSurface::BakedSource>& before,
                                           const std::vector<NavMeshSurface::BakedSource>& now) {
    std::vector<internal::NavMeshArea> out;
    auto area = [&out](const NavMeshSurface::BakedSource& s) {
        out.push_back({s.minX, s.minZ, s.maxX, s.maxZ});
    };
    size_t a = 0, b = 0;
    while (a < before.size() || b < now.size()) {
        if (b == now.size() || (a < before.size() && before[a].id < now[b].id)) {
            area(before[a++]);
        } else if (a == before.size() || now[b].id < before[a].id) {
            area(now[b++]);
        } else {
            if (before[a].hash != now[b].hash) {
                area(before[a]);
                area(now[b]);
            }
            ++a;
            ++b;
        }
    }
    return out;
}

bool SameSettings(const internal::NavMeshBuildSettings& a, const internal::NavMeshBuildSettings& b) {
    return a.agentRadius == b.agentRadius && a.agentHeight == b.agentHeight && a.agentClimb == b.agentClimb &&
           a.agentSlope == b.agentSlope && a.cellSize == b.cellSize && a.cellHeight == b.cellHeight &&
           a.minRegionArea == b.minRegionArea && a.tileSize == b.tileSize;
}

}  // namespace

bool NavMeshSurface::BuildNavMesh() {
    if (useGeometry != NavMeshCollectGeometry::PhysicsColliders) {
        Log::Error(Named(*this) + ": only PhysicsColliders can be collected; nothing baked");
        return false;
    }
    NavMeshGeometry geometry;
    std::vector<BakedSource> sources;
    for (Component* c : internal::AllComponents()) {
        if (!c->isActiveAndEnabled()) continue;
        if (collectObjects == CollectObjects::Children && !c->transform().IsChildOf(transform())) continue;
        const size_t v0 = geometry.vertices.size(), i0 = geometry.indices.size(), s0 = geometry.solids.size();
        if (const auto* source = internal::ComponentAs<const NavMeshSource>(c)) {
            if (layerMask.Contains(source->navMeshLayer())) source->CollectNavMeshGeometry(geometry);
        } else if (auto* collider = internal::ComponentAs<Collider>(c)) {
            if (layerMask.Contains(c->gameObject().layer))
                internal::AppendColliderGeometry(*collider, geometry);
        }
        if (geometry.indices.size() != i0) sources.push_back(Record(*c, geometry, v0, i0, s0));
    }
    std::sort(sources.begin(), sources.end(),
              [](const BakedSource& a, const BakedSource& b) { return a.id < b.id; });

    internal::NavMeshBuildSettings settings;
    settings.agentRadius = agentRadius;
    settings.agentHeight = agentHeight;
    settings.agentClimb = agentClimb;
    settings.agentSlope = agentSlope;
    settings.cellSize = overrideVoxelSize ? voxelSize : agentRadius / 3.0f;
    settings.cellHeight = settings.cellSize * 0.5f;
    settings.minRegionArea = minRegionArea;
    settings.tileSize = tileSize;
    std::vector<glm::vec3> vertices;
    vertices.reserve(geometry.vertices.size());
    for (const Vector3& v : geometry.vertices) vertices.emplace_back(v.x, v.y, v.z);
    std::vector<internal::NavMeshSolid> solids;
    solids.reserve(geometry.solids.size());
    for (const NavMeshGeometry::Solid& s : geometry.solids)
        solids.push_back({s.firstTriangle, s.triangleCount});
    if (data_ && SameSettings(data_->settings(), settings)) {
        std::vector<internal::NavMeshArea> changed = Changes(baked_, sources);
        int tiles = 0;
        // When the tiles cannot be baked again, the whole mesh is, below.
        if (changed.empty() || internal::NavMeshBuilder::RebuildTiles(*data_, vertices, geometry.indices,
                                                                      solids, changed, &tiles)) {
            baked_ = std::move(sources);
            lastTilesBaked_ = tiles;
            if (tiles > 0 && isActiveAndEnabled())
                if (internal::NavigationService* nav = internal::NavigationService::Current())
                    nav->SurfaceMeshChanged(*this);
            return true;
        }
    }
    std::string error;
    std::shared_ptr<internal::NavMeshData> mesh =
        internal::NavMeshBuilder::Build(vertices, geometry.indices, settings, solids, &error);
    if (!mesh) {
        Log::Error(Named(*this) + ": navmesh not built: " + error);
        return false;
    }
    data_ = std::move(mesh);
    baked_ = std::move(sources);
    lastTilesBaked_ = data_->grid().tilesX * data_->grid().tilesZ;
    if (isActiveAndEnabled())
        if (internal::NavigationService* nav = internal::NavigationService::Current())
            nav->SetSurfaceMesh(*this, data_);
    return true;
}

void NavMeshSurface::RemoveData() {
    data_.reset();
    baked_.clear();
    if (internal::NavigationService* nav = internal::NavigationService::Current()) nav->RemoveSurface(*this);
}

int NavMeshSurface::polygonCount() const { return data_ ? data_->polygonCount() : 0; }

void NavMeshSurface::OnEnable() {
    if (!data_) return;
    if (internal::NavigationService* nav = internal::NavigationService::Current())
        nav->SetSurfaceMesh(*this, data_);
}

void NavMeshSurface::OnDisable() {
    if (internal::NavigationService* nav = internal::NavigationService::Current()) nav->RemoveSurface(*this);
}

}  // namespace engine
