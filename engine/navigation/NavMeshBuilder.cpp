#include "engine/navigation/NavMeshBuilder.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "engine/navigation/NavAreas.h"

namespace engine::internal {
namespace {

// The heightfield grid above this side length would take too long and overflow the 16-bit polygon vertices.
constexpr int kMaxGridSide = 4096;

class RecastLog : public rcContext {
public:
    RecastLog() : rcContext(true) {}
    std::string lastError;

protected:
    void doLog(const rcLogCategory category, const char* msg, const int len) override {
        if (category == RC_LOG_ERROR) lastError.assign(msg, static_cast<size_t>(len));
    }
};

struct RecastFree {
    void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
    void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
    void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
    void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
    void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};
template <class T>
using RecastPtr = std::unique_ptr<T, RecastFree>;

std::string Format(const char* fmt, double a, double b = 0, double c = 0) {
    char buf[256];
    std::snprintf(buf, sizeof buf, fmt, a, b, c);
    return buf;
}

std::string CheckSettings(const NavMeshBuildSettings& s) {
    auto bad = [](const char* name, float value, const char* limit) {
        return std::string(name) + " must be " + limit + " (got " + Format("%g", value) + ")";
    };
    if (!(s.agentRadius > 0)) return bad("agentRadius", s.agentRadius, "> 0");
    if (!(s.agentHeight > 0)) return bad("agentHeight", s.agentHeight, "> 0");
    if (!(s.agentClimb >= 0)) return bad("agentClimb", s.agentClimb, ">= 0");
    if (!(s.agentSlope >= 0 && s.agentSlope <= 89)) return bad("agentSlope", s.agentSlope, "in 0..89");
    if (!(s.cellSize > 0)) return bad("cellSize", s.cellSize, "> 0");
    if (!(s.cellHeight > 0)) return bad("cellHeight", s.cellHeight, "> 0");
    if (!(s.minRegionArea >= 0)) return bad("minRegionArea", s.minRegionArea, ">= 0");
    return {};
}

NavMeshBuildResult Fail(std::string why) { return {nullptr, std::move(why)}; }

// Rasterises the solid's faces on a scratch grid aligned with the main one, then adds one unwalkable span
// per column from the lowest face to the highest. Merging keeps the top walkable where its face was.
bool FillSolid(rcContext& ctx, rcHeightfield& hf, const float* verts, const int* tris, const NavMeshSolid& solid,
               float agentHeight, int walkableClimb) {
    float lo[3], hi[3];
    rcVcopy(lo, &verts[tris[solid.firstTriangle * 3] * 3]);
    rcVcopy(hi, lo);
    for (int t = solid.firstTriangle; t < solid.firstTriangle + solid.triangleCount; ++t)
        for (int k = 0; k < 3; ++k) {
            rcVmin(lo, &verts[tris[t * 3 + k] * 3]);
            rcVmax(hi, &verts[tris[t * 3 + k] * 3]);
        }
    // Lower than an agent, the hollow could not hold one anyway: ground slabs skip the work.
    if (hi[1] - lo[1] < agentHeight) return true;
    const int x0 = std::max(0, static_cast<int>(std::floor((lo[0] - hf.bmin[0]) / hf.cs)));
    const int z0 = std::max(0, static_cast<int>(std::floor((lo[2] - hf.bmin[2]) / hf.cs)));
    const int x1 = std::min(hf.width - 1, static_cast<int>(std::floor((hi[0] - hf.bmin[0]) / hf.cs)));
    const int z1 = std::min(hf.height - 1, static_cast<int>(std::floor((hi[2] - hf.bmin[2]) / hf.cs)));
    if (x1 < x0 || z1 < z0) return true;
    const float bmin[3] = {hf.bmin[0] + x0 * hf.cs, hf.bmin[1], hf.bmin[2] + z0 * hf.cs};
    const float bmax[3] = {hf.bmin[0] + (x1 + 1) * hf.cs, hf.bmax[1], hf.bmin[2] + (z1 + 1) * hf.cs};
    RecastPtr<rcHeightfield> scratch(rcAllocHeightfield());
    if (!scratch || !rcCreateHeightfield(&ctx, *scratch, x1 - x0 + 1, z1 - z0 + 1, bmin, bmax, hf.cs, hf.ch))
        return false;
    for (int t = solid.firstTriangle; t < solid.firstTriangle + solid.triangleCount; ++t)
        if (!rcRasterizeTriangle(&ctx, &verts[tris[t * 3] * 3], &verts[tris[t * 3 + 1] * 3],
                                 &verts[tris[t * 3 + 2] * 3], RC_WALKABLE_AREA, *scratch, 0))
            return false;
    for (int z = 0; z < scratch->height; ++z)
        for (int x = 0; x < scratch->width; ++x) {
            const rcSpan* s = scratch->spans[x + z * scratch->width];
            if (!s) continue;
            const unsigned short bottom = static_cast<unsigned short>(s->smin);
            while (s->next) s = s->next;
            if (!rcAddSpan(&ctx, hf, x0 + x, z0 + z, bottom, static_cast<unsigned short>(s->smax), RC_NULL_AREA,
                           walkableClimb))
                return false;
        }
    return true;
}

}  // namespace

NavMeshBuildResult NavMeshBuilder::Build(std::span<const glm::vec3> vertices, std::span<const int> indices,
                                         const NavMeshBuildSettings& settings, std::span<const NavMeshSolid> solids) {
    if (std::string why = CheckSettings(settings); !why.empty()) return Fail(why);
    if (indices.empty()) return Fail("no triangles to bake");
    if (indices.size() % 3 != 0)
        return Fail("index count " + std::to_string(indices.size()) + " is not a multiple of 3");
    for (size_t i = 0; i < vertices.size(); ++i) {
        const glm::vec3& v = vertices[i];
        if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z))
            return Fail("vertex " + std::to_string(i) + " is not finite");
    }
    const int nverts = static_cast<int>(vertices.size());
    const int ntris = static_cast<int>(indices.size() / 3);
    for (size_t i = 0; i < solids.size(); ++i)
        if (solids[i].firstTriangle < 0 || solids[i].triangleCount < 1 ||
            solids[i].firstTriangle + solids[i].triangleCount > ntris)
            return Fail("solid " + std::to_string(i) + " covers triangles " + std::to_string(solids[i].firstTriangle) +
                        ".." + std::to_string(solids[i].firstTriangle + solids[i].triangleCount - 1) + " of " +
                        std::to_string(ntris));
    // Orient every triangle upwards so that Recast's slope test sees the face, whichever way it was wound.
    std::vector<int> tris(indices.begin(), indices.end());
    for (int t = 0; t < ntris; ++t) {
        int* tri = &tris[static_cast<size_t>(t) * 3];
        for (int k = 0; k < 3; ++k)
            if (tri[k] < 0 || tri[k] >= nverts)
                return Fail("triangle " + std::to_string(t) + " refers to vertex " + std::to_string(tri[k]) +
                            " of " + std::to_string(nverts));
        const glm::vec3 e0 = vertices[tri[1]] - vertices[tri[0]];
        const glm::vec3 e1 = vertices[tri[2]] - vertices[tri[0]];
        if (e0.z * e1.x - e0.x * e1.z < 0) std::swap(tri[1], tri[2]);
    }
    static_assert(sizeof(glm::vec3) == 3 * sizeof(float));
    const float* verts = &vertices[0].x;

    rcConfig cfg{};
    cfg.cs = settings.cellSize;
    cfg.ch = settings.cellHeight;
    cfg.walkableSlopeAngle = settings.agentSlope;
    cfg.walkableHeight = static_cast<int>(std::ceil(settings.agentHeight / cfg.ch));
    cfg.walkableClimb = static_cast<int>(std::floor(settings.agentClimb / cfg.ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(settings.agentRadius / cfg.cs));
    cfg.maxEdgeLen = static_cast<int>(12.0f / cfg.cs);
    cfg.maxSimplificationError = 1.3f;
    cfg.minRegionArea = static_cast<int>(settings.minRegionArea / (cfg.cs * cfg.cs));
    cfg.mergeRegionArea = 400;
    cfg.maxVertsPerPoly = DT_VERTS_PER_POLYGON;
    cfg.detailSampleDist = cfg.cs * 6.0f;
    cfg.detailSampleMaxError = cfg.ch;
    rcCalcBounds(verts, nverts, cfg.bmin, cfg.bmax);
    // Headroom above the highest face, so the top surface gets its clearance cells.
    cfg.bmax[1] += settings.agentHeight;
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
    if (cfg.width > kMaxGridSide || cfg.height > kMaxGridSide)
        return Fail(Format("bounds of %g x %g m need a grid over 4096 cells a side; raise cellSize (%g)",
                           cfg.bmax[0] - cfg.bmin[0], cfg.bmax[2] - cfg.bmin[2], cfg.cs));
    if (cfg.width < 1 || cfg.height < 1) return Fail("the triangles cover no area");

    RecastLog ctx;
    auto recastFailed = [&](const char* stage) {
        return Fail(std::string(stage) + " failed" + (ctx.lastError.empty() ? "" : ": " + ctx.lastError));
    };

    RecastPtr<rcHeightfield> heightfield(rcAllocHeightfield());
    if (!heightfield || !rcCreateHeightfield(&ctx, *heightfield, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch))
        return recastFailed("heightfield");
    std::vector<unsigned char> areas(static_cast<size_t>(ntris), RC_NULL_AREA);
    rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, verts, nverts, tris.data(), ntris, areas.data());
    if (!rcRasterizeTriangles(&ctx, verts, nverts, tris.data(), areas.data(), ntris, *heightfield, cfg.walkableClimb))
        return recastFailed("rasterising");
    for (const NavMeshSolid& solid : solids)
        if (!FillSolid(ctx, *heightfield, verts, tris.data(), solid, settings.agentHeight, cfg.walkableClimb))
            return recastFailed("filling solids");
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *heightfield);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *heightfield);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *heightfield);

    RecastPtr<rcCompactHeightfield> chf(rcAllocCompactHeightfield());
    if (!chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *heightfield, *chf))
        return recastFailed("compact heightfield");
    heightfield.reset();
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf)) return recastFailed("erosion");
    if (!rcBuildDistanceField(&ctx, *chf)) return recastFailed("distance field");
    if (!rcBuildRegions(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea)) return recastFailed("regions");

    RecastPtr<rcContourSet> contours(rcAllocContourSet());
    if (!contours || !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *contours))
        return recastFailed("contours");
    RecastPtr<rcPolyMesh> pmesh(rcAllocPolyMesh());
    if (!pmesh || !rcBuildPolyMesh(&ctx, *contours, cfg.maxVertsPerPoly, *pmesh)) return recastFailed("polygons");
    RecastPtr<rcPolyMeshDetail> dmesh(rcAllocPolyMeshDetail());
    if (!dmesh ||
        !rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *dmesh))
        return recastFailed("detail mesh");
    chf.reset();
    contours.reset();

    if (pmesh->npolys == 0) return Fail("no walkable area for an agent of this size");
    for (int i = 0; i < pmesh->npolys; ++i) {
        pmesh->areas[i] = static_cast<unsigned char>(kWalkableArea);
        pmesh->flags[i] = static_cast<unsigned short>(1u << kWalkableArea);
    }

    dtNavMeshCreateParams params{};
    params.verts = pmesh->verts;
    params.vertCount = pmesh->nverts;
    params.polys = pmesh->polys;
    params.polyAreas = pmesh->areas;
    params.polyFlags = pmesh->flags;
    params.polyCount = pmesh->npolys;
    params.nvp = pmesh->nvp;
    params.detailMeshes = dmesh->meshes;
    params.detailVerts = dmesh->verts;
    params.detailVertsCount = dmesh->nverts;
    params.detailTris = dmesh->tris;
    params.detailTriCount = dmesh->ntris;
    params.walkableHeight = settings.agentHeight;
    params.walkableRadius = settings.agentRadius;
    params.walkableClimb = settings.agentClimb;
    rcVcopy(params.bmin, pmesh->bmin);
    rcVcopy(params.bmax, pmesh->bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;

    unsigned char* data = nullptr;
    int dataSize = 0;
    if (!dtCreateNavMeshData(&params, &data, &dataSize))
        return Fail("navmesh data could not be created (" + std::to_string(pmesh->nverts) +
                    " vertices; a single tile holds at most 65535)");
    dtNavMesh* mesh = dtAllocNavMesh();
    if (!mesh) {
        dtFree(data);
        return Fail("out of memory for the navmesh");
    }
    if (dtStatusFailed(mesh->init(data, dataSize, DT_TILE_FREE_DATA))) {
        dtFree(data);
        dtFreeNavMesh(mesh);
        return Fail("navmesh could not be initialised");
    }
    const glm::vec3 bmin(pmesh->bmin[0], pmesh->bmin[1], pmesh->bmin[2]);
    const glm::vec3 bmax(pmesh->bmax[0], pmesh->bmax[1], pmesh->bmax[2]);
    return {std::make_shared<const NavMeshData>(mesh, settings, bmin, bmax, pmesh->npolys), {}};
}

}  // namespace engine::internal
