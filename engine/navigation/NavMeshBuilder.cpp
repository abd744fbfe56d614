/*
 * Turns a triangle soup into a Detour navmesh, either as one tile over everything or as a grid of
 * tiles baked one by one. A full build and a partial rebuild share the same path: the input is
 * checked and copied into a soup, then for each tile the triangles near it are gathered, looked up
 * in a process-wide cache by their exact bytes, and on a miss run through Recast's stages before
 * Detour packs the result. The grid and settings stored with the navmesh tie the two together,
 * since a rebuilt tile has to line up with the neighbours that stay.
 */
#include "engine/navigation/NavMeshBuilder.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "engine/navigation/BakedTileCache.h"
#include "engine/navigation/NavAreas.h"

namespace engine::internal {
namespace {

// The heightfield grid above this side length would take too long and overflow the 16-bit polygon vertices.
constexpr int kMaxGridSide = 4096;

// Keeps the last error Recast logged, so that a failing stage can be reported with Recast's own
// reason and not just the stage's name.
class RecastLog : public rcContext {
public:
    // Logging has to be on: rcContext drops messages before they reach doLog when it is off, and
    // lastError would stay empty.
    RecastLog() : rcContext(true) {}
    std::string lastError;

protected:
    // Warnings and progress messages are dropped. A later error overwrites an earlier one.
    void doLog(const rcLogCategory category, const char* msg, const int len) override {
        if (category == RC_LOG_ERROR) lastError.assign(msg, static_cast<size_t>(len));
    }
};

// Recast's objects come from its own allocator and have to go back through the matching rcFree
// function, not delete. The overloads let one deleter serve every RecastPtr used here.
struct RecastFree {
    void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
    void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
    void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
    void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
    void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};
template <class T>
using RecastPtr = std::unique_ptr<T, RecastFree>;

// The arguments arrive as doubles, so fmt may only use floating-point conversions such as %g, even
// for whole numbers. Text beyond 255 characters is cut off.
std::string Format(const char* fmt, double a, double b = 0, double c = 0) {
    char buf[256];
    std::snprintf(buf, sizeof buf, fmt, a, b, c);
    return buf;
}

// Returns false so that a check can store its reason and leave in a single return statement. error
// must not be null; the public entry points point it at a local string when the caller passes
// none.
bool Fail(std::string* error, std::string why) {
    *error = std::move(why);
    return false;
}

// The conditions are written as !(x > 0) rather than x <= 0 so that NaN fails them too: any
// comparison with NaN is false. The cell sizes are divisors later on, so zero must not get past
// here.
bool CheckSettings(const NavMeshBuildSettings& s, std::string* error) {
    auto bad = [&](const char* name, float value, const char* limit) {
        return Fail(error, std::string(name) + " must be " + limit + " (got " + Format("%g", value) + ")");
    };
    if (!(s.agentRadius > 0)) return bad("agentRadius", s.agentRadius, "> 0");
    if (!(s.agentHeight > 0)) return bad("agentHeight", s.agentHeight, "> 0");
    if (!(s.agentClimb >= 0)) return bad("agentClimb", s.agentClimb, ">= 0");
    if (!(s.agentSlope >= 0 && s.agentSlope <= 89)) return bad("agentSlope", s.agentSlope, "in 0..89");
    if (!(s.cellSize > 0)) return bad("cellSize", s.cellSize, "> 0");
    if (!(s.cellHeight > 0)) return bad("cellHeight", s.cellHeight, "> 0");
    if (!(s.minRegionArea >= 0)) return bad("minRegionArea", s.minRegionArea, ">= 0");
    return true;
}

// Rasterises the solid's faces on a scratch grid aligned with the main one, then adds one unwalkable span
// per column from the lowest face to the highest. Merging keeps the top walkable where its face was.
bool FillSolid(rcContext& ctx, rcHeightfield& hf, const float* verts, const int* tris,
               const NavMeshSolid& solid, float agentHeight, int walkableClimb) {
    // The bounds start from the solid's first corner, which is why MakeSoup insists on at least
    // one triangle per solid.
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
    // The columns the solid covers, clamped to this tile's grid. With cells of 0.5 from x = 0, a
    // solid from 1.2 to 2.9 gives x0 = 2 and x1 = 5, so the scratch grid is 4 cells wide and runs
    // from 1.0 to 3.0.
    const int x0 = std::max(0, static_cast<int>(std::floor((lo[0] - hf.bmin[0]) / hf.cs)));
    const int z0 = std::max(0, static_cast<int>(std::floor((lo[2] - hf.bmin[2]) / hf.cs)));
    const int x1 = std::min(hf.width - 1, static_cast<int>(std::floor((hi[0] - hf.bmin[0]) / hf.cs)));
    const int z1 = std::min(hf.height - 1, static_cast<int>(std::floor((hi[2] - hf.bmin[2]) / hf.cs)));
    // After clamping, a solid wholly beside the grid has its first column past its last, and there
    // is nothing to fill.
    if (x1 < x0 || z1 < z0) return true;
    // The scratch grid starts on a cell edge of the main grid and shares its floor height and cell
    // sizes. That makes column x of the scratch column x0 + x of the main grid, and lets span
    // heights be copied over without conversion.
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
            // Spans in a column are linked from the lowest up, so the first one's smin and the
            // last one's smax enclose all the faces the solid has in that column.
            const rcSpan* s = scratch->spans[x + z * scratch->width];
            if (!s) continue;
            const unsigned short bottom = static_cast<unsigned short>(s->smin);
            while (s->next) s = s->next;
            // Adding to hf merges this span with those it touches. If the tops lie within
            // walkableClimb of each other, the merged span keeps the higher area value, so a
            // walkable roof survives the null area passed here.
            if (!rcAddSpan(&ctx, hf, x0 + x, z0 + z, bottom, static_cast<unsigned short>(s->smax),
                           RC_NULL_AREA, walkableClimb))
                return false;
        }
    return true;
}

// The checked, upward-wound triangle soup that every tile is baked from.
struct Soup {
    // Borrowed from the caller's vertex span, as solids is from the caller's solids: the soup must
    // not outlive either of them.
    const float* verts = nullptr;
    int nverts = 0;
    // Three vertex indices per triangle in the caller's triangle order, which the solids' ranges
    // rely on. Within a triangle the last two may have been swapped.
    std::vector<int> tris;
    // One per triangle: walkable or null, decided by its slope.
    std::vector<unsigned char> areas;
    std::vector<float> triBounds;  // per triangle: min x, min z, max x, max z
    std::span<const NavMeshSolid> solids;
    std::vector<float> solidBounds;  // per solid: min x, min z, max x, max z
    // The bounds of the vertices themselves, without the headroom that Build and RebuildTiles add
    // on top.
    float bmin[3] = {0, 0, 0}, bmax[3] = {0, 0, 0};
};

// Checks everything before the unchecked pointer work of the later stages, which read vertices and
// triangles by index. On failure the soup may be half filled and must not be used.
bool MakeSoup(std::span<const glm::vec3> vertices, std::span<const int> indices,
              std::span<const NavMeshSolid> solids, const NavMeshBuildSettings& settings, Soup& soup,
              std::string* error) {
    if (!CheckSettings(settings, error)) return false;
    if (indices.empty()) return Fail(error, "no triangles to bake");
    if (indices.size() % 3 != 0)
        return Fail(error, "index count " + std::to_string(indices.size()) + " is not a multiple of 3");
    // A single NaN or infinity would spoil the bounds and with them the grid size, so unused
    // vertices are checked as well.
    for (size_t i = 0; i < vertices.size(); ++i) {
        const glm::vec3& v = vertices[i];
        if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z))
            return Fail(error, "vertex " + std::to_string(i) + " is not finite");
    }
    const int nverts = static_cast<int>(vertices.size());
    const int ntris = static_cast<int>(indices.size() / 3);
    for (size_t i = 0; i < solids.size(); ++i)
        if (solids[i].firstTriangle < 0 || solids[i].triangleCount < 1 ||
            solids[i].firstTriangle + solids[i].triangleCount > ntris)
            return Fail(error, "solid " + std::to_string(i) + " covers triangles " +
                                   std::to_string(solids[i].firstTriangle) + ".." +
                                   std::to_string(solids[i].firstTriangle + solids[i].triangleCount - 1) +
                                   " of " + std::to_string(ntris));
    // Orient every triangle upwards so that Recast's slope test sees the face, whichever way it was wound.
    soup.tris.assign(indices.begin(), indices.end());
    soup.triBounds.resize(static_cast<size_t>(ntris) * 4);
    for (int t = 0; t < ntris; ++t) {
        int* tri = &soup.tris[static_cast<size_t>(t) * 3];
        for (int k = 0; k < 3; ++k)
            if (tri[k] < 0 || tri[k] >= nverts)
                return Fail(error, "triangle " + std::to_string(t) + " refers to vertex " +
                                       std::to_string(tri[k]) + " of " + std::to_string(nverts));
        const glm::vec3 e0 = vertices[tri[1]] - vertices[tri[0]];
        const glm::vec3 e1 = vertices[tri[2]] - vertices[tri[0]];
        // The expression is the y component of the cross product of e0 and e1. For (0,0,0),
        // (1,0,0), (0,0,1) it is 0*0 - 1*1 = -1, so the last two corners swap and the normal
        // points up. A vertical triangle gives 0 and keeps its winding.
        if (e0.z * e1.x - e0.x * e1.z < 0) std::swap(tri[1], tri[2]);
        float* b = &soup.triBounds[static_cast<size_t>(t) * 4];
        b[0] = b[2] = vertices[tri[0]].x;
        b[1] = b[3] = vertices[tri[0]].z;
        for (int k = 1; k < 3; ++k) {
            b[0] = std::min(b[0], vertices[tri[k]].x);
            b[1] = std::min(b[1], vertices[tri[k]].z);
            b[2] = std::max(b[2], vertices[tri[k]].x);
            b[3] = std::max(b[3], vertices[tri[k]].z);
        }
    }
    static_assert(sizeof(glm::vec3) == 3 * sizeof(float));
    // There is a first vertex: the index list is not empty and each index was found to be below
    // nverts.
    soup.verts = &vertices[0].x;
    soup.nverts = nverts;
    soup.solids = solids;
    // A solid's box is the union of its triangles' boxes. It lets a tile skip the solids that do
    // not reach it without visiting their triangles.
    soup.solidBounds.resize(solids.size() * 4);
    for (size_t i = 0; i < solids.size(); ++i) {
        float* b = &soup.solidBounds[i * 4];
        const float* first = &soup.triBounds[static_cast<size_t>(solids[i].firstTriangle) * 4];
        std::copy(first, first + 4, b);
        for (int t = solids[i].firstTriangle; t < solids[i].firstTriangle + solids[i].triangleCount; ++t) {
            const float* tb = &soup.triBounds[static_cast<size_t>(t) * 4];
            b[0] = std::min(b[0], tb[0]);
            b[1] = std::min(b[1], tb[1]);
            b[2] = std::max(b[2], tb[2]);
            b[3] = std::max(b[3], tb[3]);
        }
    }
    // rcMarkWalkableTriangles only marks the triangles that are flat enough and leaves the others
    // as they are, so they must start out as null.
    soup.areas.assign(static_cast<size_t>(ntris), RC_NULL_AREA);
    rcContext quiet(false);
    rcMarkWalkableTriangles(&quiet, settings.agentSlope, soup.verts, nverts, soup.tris.data(), ntris,
                            soup.areas.data());
    // Vertices that no triangle uses count too and can widen the grid.
    rcCalcBounds(soup.verts, nverts, soup.bmin, soup.bmax);
    return true;
}

// box is laid out as min x, min z, max x, max z, while lo and hi are x, y, z corners, hence the
// mixed indices. Height is ignored, and boxes that merely touch count as overlapping.
bool Overlaps(const float* box, const float* lo, const float* hi) {
    return box[0] <= hi[0] && box[2] >= lo[0] && box[1] <= hi[2] && box[3] >= lo[2];
}

// Converts world units to cells, rounding to the cautious side: clearance and radius up, climb
// down. With cells of 0.25 both ways, a height of 1.9 becomes 8 cells, a climb of 0.4 becomes 1
// and a radius of 0.6 becomes 3. Bounds and grid size are left at zero for the caller to fill in.
rcConfig BaseConfig(const NavMeshBuildSettings& settings) {
    rcConfig cfg{};
    cfg.cs = settings.cellSize;
    cfg.ch = settings.cellHeight;
    cfg.walkableSlopeAngle = settings.agentSlope;
    cfg.walkableHeight = static_cast<int>(std::ceil(settings.agentHeight / cfg.ch));
    cfg.walkableClimb = static_cast<int>(std::floor(settings.agentClimb / cfg.ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(settings.agentRadius / cfg.cs));
    // Twelve world units expressed in cells, so 48 cells of 0.25.
    cfg.maxEdgeLen = static_cast<int>(12.0f / cfg.cs);
    cfg.maxSimplificationError = 1.3f;
    // An area in square world units divided by the area of one cell: 2 with cells of 0.25 gives 32
    // cells. mergeRegionArea, by contrast, is a fixed number of cells and covers less ground as
    // the cells shrink.
    cfg.minRegionArea = static_cast<int>(settings.minRegionArea / (cfg.cs * cfg.cs));
    cfg.mergeRegionArea = 400;
    // Detour refuses polygons with more corners than this, so the polygon mesh must be built
    // within its limit.
    cfg.maxVertsPerPoly = DT_VERTS_PER_POLYGON;
    cfg.detailSampleDist = cfg.cs * 6.0f;
    cfg.detailSampleMaxError = cfg.ch;
    return cfg;
}

// One tile's Detour data, or none when nothing in it is walkable.
struct TileData {
    unsigned char* data = nullptr;
    int size = 0;
};

// The counterpart of Fail for a Recast stage; it adds the last logged error when there is one.
bool Failed(const RecastLog& ctx, const char* stage, std::string* error) {
    *error = std::string(stage) + " failed" + (ctx.lastError.empty() ? "" : ": " + ctx.lastError);
    return false;
}

// The Recast settings of tile (tx, tz): its cells and, around them, the border it shares with its neighbours.
rcConfig TileConfig(const NavMeshBuildSettings& settings, const NavTileGrid& grid, int tx, int tz) {
    rcConfig cfg = BaseConfig(settings);
    cfg.borderSize = grid.borderCells;
    cfg.tileSize = std::max(grid.cellsX, grid.cellsZ);
    // The border lies on both sides: 64 cells with a border of 5 make a grid of 74.
    cfg.width = grid.cellsX + 2 * grid.borderCells;
    cfg.height = grid.cellsZ + 2 * grid.borderCells;
    const float pad = static_cast<float>(grid.borderCells) * cfg.cs;
    // The untiled grid takes its corners unchanged, since computing them again from the tile size
    // could round differently from the bounds the grid was measured with.
    if (grid.tilesX == 1 && grid.tilesZ == 1 && grid.borderCells == 0) {
        rcVcopy(cfg.bmin, &grid.origin.x);
        rcVcopy(cfg.bmax, &grid.farCorner.x);
    } else {
        cfg.bmin[0] = grid.origin.x + static_cast<float>(tx) * grid.tileWidth - pad;
        // Tiles share one floor height, so a span height means the same in neighbouring tiles and
        // their edges can meet.
        cfg.bmin[1] = grid.origin.y;
        cfg.bmin[2] = grid.origin.z + static_cast<float>(tz) * grid.tileDepth - pad;
        cfg.bmax[0] = grid.origin.x + static_cast<float>(tx + 1) * grid.tileWidth + pad;
        cfg.bmax[1] = grid.farCorner.y;
        cfg.bmax[2] = grid.origin.z + static_cast<float>(tz + 1) * grid.tileDepth + pad;
    }
    return cfg;
}

// The soup's triangles that reach into the tile's bounds, with their areas.
void GatherTriangles(const Soup& soup, const rcConfig& cfg, std::vector<int>& tris,
                     std::vector<unsigned char>& areas) {
    const int ntris = static_cast<int>(soup.areas.size());
    // Scans the whole soup for each tile and keeps its order. The order matters because the
    // gathered triangles become part of the cache key: the same geometry in another order is
    // another key.
    for (int t = 0; t < ntris; ++t)
        if (Overlaps(&soup.triBounds[static_cast<size_t>(t) * 4], cfg.bmin, cfg.bmax)) {
            tris.insert(tris.end(), &soup.tris[static_cast<size_t>(t) * 3],
                        &soup.tris[static_cast<size_t>(t) * 3] + 3);
            areas.push_back(soup.areas[static_cast<size_t>(t)]);
        }
}

// Rasterises the tile's triangles and the solids reaching into it, then drops the spans no agent can
// stand on.
bool Rasterise(RecastLog& ctx, const Soup& soup, const NavMeshBuildSettings& settings, const rcConfig& cfg,
               const std::vector<int>& tris, const std::vector<unsigned char>& areas,
               RecastPtr<rcHeightfield>& heightfield, std::string* error) {
    heightfield.reset(rcAllocHeightfield());
    if (!heightfield ||
        !rcCreateHeightfield(&ctx, *heightfield, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch))
        return Failed(ctx, "heightfield", error);
    if (!rcRasterizeTriangles(&ctx, soup.verts, soup.nverts, tris.data(), areas.data(),
                              static_cast<int>(areas.size()), *heightfield, cfg.walkableClimb))
        return Failed(ctx, "rasterising", error);
    // The solids' ranges refer to the whole soup, so FillSolid gets soup.tris and not the gathered
    // list. This comes after the triangles are rasterised, so that the fill merges with the faces
    // already there, and before the filters, which judge clearance by the final spans.
    for (size_t i = 0; i < soup.solids.size(); ++i)
        if (Overlaps(&soup.solidBounds[i * 4], cfg.bmin, cfg.bmax) &&
            !FillSolid(ctx, *heightfield, soup.verts, soup.tris.data(), soup.solids[i], settings.agentHeight,
                       cfg.walkableClimb))
            return Failed(ctx, "filling solids", error);
    // The first filter can make spans walkable, when they are a low step up from walkable ground.
    // The next two only take walkability away, so they have to run last or their verdict could be
    // undone.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *heightfield);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *heightfield);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *heightfield);
    return true;
}

// From spans to walkable regions: compacted, eroded by the agent's radius and partitioned. The spans go
// as soon as they are compacted.
bool BuildRegions(RecastLog& ctx, const rcConfig& cfg, RecastPtr<rcHeightfield> heightfield,
                  RecastPtr<rcCompactHeightfield>& chf, std::string* error) {
    chf.reset(rcAllocCompactHeightfield());
    if (!chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *heightfield, *chf))
        return Failed(ctx, "compact heightfield", error);
    // Taken by value so that it can be released here, before the stages below allocate more: the
    // heightfield and the later data need not be in memory together.
    heightfield.reset();
    // Erosion comes before the distance field because the regions grow from the distances to the
    // edges, which must be the edges of the area left for the agent's centre. rcBuildRegions needs
    // the distance field in turn.
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf)) return Failed(ctx, "erosion", error);
    if (!rcBuildDistanceField(&ctx, *chf)) return Failed(ctx, "distance field", error);
    if (!rcBuildRegions(&ctx, *chf, cfg.borderSize, cfg.minRegionArea, cfg.mergeRegionArea))
        return Failed(ctx, "regions", error);
    return true;
}

// The regions' outlines as polygons, with the detail meshes that follow the ground's height. No detail
// mesh when there are no polygons.
bool BuildPolygons(RecastLog& ctx, const rcConfig& cfg, RecastPtr<rcCompactHeightfield> chf,
                   RecastPtr<rcPolyMesh>& pmesh, RecastPtr<rcPolyMeshDetail>& dmesh, std::string* error) {
    // chf is owned by this call and freed on return; until then the detail mesh still samples its
    // heights.
    RecastPtr<rcContourSet> contours(rcAllocContourSet());
    if (!contours || !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *contours))
        return Failed(ctx, "contours", error);
    pmesh.reset(rcAllocPolyMesh());
    if (!pmesh || !rcBuildPolyMesh(&ctx, *contours, cfg.maxVertsPerPoly, *pmesh))
        return Failed(ctx, "polygons", error);
    // dmesh stays null in this case, so a caller has to look at npolys before it touches dmesh.
    if (pmesh->npolys == 0) return true;
    dmesh.reset(rcAllocPolyMeshDetail());
    if (!dmesh ||
        !rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *dmesh))
        return Failed(ctx, "detail mesh", error);
    return true;
}

// Detour's data of tile (tx, tz) from its polygons, every one of them walkable.
bool MakeTileData(rcPolyMesh& pmesh, const rcPolyMeshDetail& dmesh, const NavMeshBuildSettings& settings,
                  const rcConfig& cfg, int tx, int tz, TileData& out, std::string* error) {
    // The polygon flags start at zero, and Detour's standard query filter passes no polygon
    // without a flag in common with it. Each polygon gets the bit of its area, so that a filter
    // can pick areas by mask.
    for (int i = 0; i < pmesh.npolys; ++i) {
        pmesh.areas[i] = static_cast<unsigned char>(kWalkableArea);
        pmesh.flags[i] = static_cast<unsigned short>(1u << kWalkableArea);
    }
    dtNavMeshCreateParams params{};
    params.verts = pmesh.verts;
    params.vertCount = pmesh.nverts;
    params.polys = pmesh.polys;
    params.polyAreas = pmesh.areas;
    params.polyFlags = pmesh.flags;
    params.polyCount = pmesh.npolys;
    params.nvp = pmesh.nvp;
    params.detailMeshes = dmesh.meshes;
    params.detailVerts = dmesh.verts;
    params.detailVertsCount = dmesh.nverts;
    params.detailTris = dmesh.tris;
    params.detailTriCount = dmesh.ntris;
    // Detour wants these three in world units, unlike the cell counts in cfg.
    params.walkableHeight = settings.agentHeight;
    params.walkableRadius = settings.agentRadius;
    params.walkableClimb = settings.agentClimb;
    params.tileX = tx;
    params.tileY = tz;
    params.tileLayer = 0;
    // The border is already off these bounds, as Recast trims it when it builds the contours. The
    // tile therefore covers just its own cells and meets its neighbours edge to edge.
    rcVcopy(params.bmin, pmesh.bmin);
    rcVcopy(params.bmax, pmesh.bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;
    // On success out.data is a buffer from Detour's allocator that the caller must hand to a
    // navmesh or release with dtFree.
    if (!dtCreateNavMeshData(&params, &out.data, &out.size)) {
        *error = "navmesh data could not be created (" + std::to_string(pmesh.nverts) +
                 " vertices; a tile holds at most 65535)";
        return false;
    }
    return true;
}

// Copies the object's memory as it is, so T must be a plain value without padding or pointers;
// padding bytes could make equal inputs look different.
template <class T>
void Append(std::vector<unsigned char>& out, const T& value) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(&value);
    out.insert(out.end(), bytes, bytes + sizeof(T));
}

// The position of the soup's vertex `i`.
void AppendVertex(std::vector<unsigned char>& out, const Soup& soup, int i) {
    const float* v = &soup.verts[i * 3];
    out.insert(out.end(), reinterpret_cast<const unsigned char*>(v),
               reinterpret_cast<const unsigned char*>(v + 3));
}

// Everything a tile's bake reads, as bytes: the settings, its bounds, the corners and areas of its
// triangles in order, and the solids reaching into it.
std::vector<unsigned char> BakeInputs(const Soup& soup, const NavMeshBuildSettings& settings,
                                      const rcConfig& cfg, int tx, int tz, const std::vector<int>& tris,
                                      const std::vector<unsigned char>& areas) {
    // This is the cache key, so anything new that influences a bake must be added here, or a tile
    // baked under other conditions could be returned. Corners go in as positions rather than
    // indices, which keeps the key the same when vertices elsewhere are added and the numbering
    // shifts.
    std::vector<unsigned char> out;
    out.reserve(64 + tris.size() * 12 + areas.size());
    for (float f : {settings.agentRadius, settings.agentHeight, settings.agentClimb, settings.agentSlope,
                    settings.cellSize, settings.cellHeight, settings.minRegionArea})
        Append(out, f);
    for (int i : {settings.tileSize, cfg.width, cfg.height, cfg.borderSize, cfg.tileSize, tx, tz})
        Append(out, i);
    for (int k = 0; k < 3; ++k) {
        Append(out, cfg.bmin[k]);
        Append(out, cfg.bmax[k]);
    }
    // The count marks where the corners end and the areas begin; the areas need no count of their
    // own, being one per three indices.
    Append(out, tris.size());
    for (int i : tris) AppendVertex(out, soup, i);
    out.insert(out.end(), areas.begin(), areas.end());
    for (size_t i = 0; i < soup.solids.size(); ++i) {
        // The same test as in Rasterise: a solid that cannot affect the tile must not change its
        // key either.
        if (!Overlaps(&soup.solidBounds[i * 4], cfg.bmin, cfg.bmax)) continue;
        const NavMeshSolid& s = soup.solids[i];
        Append(out, s.triangleCount);
        for (int k = s.firstTriangle * 3; k < (s.firstTriangle + s.triangleCount) * 3; ++k)
            AppendVertex(out, soup, soup.tris[static_cast<size_t>(k)]);
    }
    return out;
}

// Recast's bake of one tile from its gathered triangles.
bool BakeTileFresh(const Soup& soup, const NavMeshBuildSettings& settings, const rcConfig& cfg, int tx,
                   int tz, const std::vector<int>& tris, const std::vector<unsigned char>& areas,
                   TileData& out, std::string* error) {
    RecastLog ctx;
    RecastPtr<rcHeightfield> heightfield;
    if (!Rasterise(ctx, soup, settings, cfg, tris, areas, heightfield, error)) return false;
    RecastPtr<rcCompactHeightfield> chf;
    if (!BuildRegions(ctx, cfg, std::move(heightfield), chf, error)) return false;
    RecastPtr<rcPolyMesh> pmesh;
    RecastPtr<rcPolyMeshDetail> dmesh;
    if (!BuildPolygons(ctx, cfg, std::move(chf), pmesh, dmesh, error)) return false;
    // Nothing walkable is a success: out keeps the null data that BakeTile gave it.
    if (pmesh->npolys == 0) return true;
    return MakeTileData(*pmesh, *dmesh, settings, cfg, tx, tz, out, error);
}

// Bakes tile (tx, tz) of the grid from the triangles that reach into it or its border.
bool BakeTile(const Soup& soup, const NavMeshBuildSettings& settings, const NavTileGrid& grid, int tx, int tz,
              TileData& out, std::string* error) {
    // Cleared first, because both early successes below and an empty bake leave it as it is, and
    // ReplaceTile reads null data as no tile.
    out = {};
    const rcConfig cfg = TileConfig(settings, grid, tx, tz);
    std::vector<int> tris;
    std::vector<unsigned char> areas;
    GatherTriangles(soup, cfg, tris, areas);
    if (tris.empty()) return true;
    BakedTileCache& cache = BakedTileCache::Process();
    std::vector<unsigned char> inputs = BakeInputs(soup, settings, cfg, tx, tz, tris, areas);
    // Whether found or freshly baked, the buffer ends up owned by the mesh, which releases it with
    // dtFree. Find therefore has to hand out one that the mesh may keep for itself.
    if (cache.Find(inputs, out.data, out.size)) return true;
    if (!BakeTileFresh(soup, settings, cfg, tx, tz, tris, areas, out, error)) return false;
    // Runs for an empty bake as well, with null data and size 0. A failed bake returns earlier and
    // is not kept.
    cache.Keep(std::move(inputs), out.data, out.size);
    return true;
}

int CountPolygons(const dtNavMesh& mesh) {
    int n = 0;
    // Walks the tile slots, not the grid; a slot without a header holds no tile.
    for (int i = 0; i < mesh.getMaxTiles(); ++i)
        if (const dtMeshTile* tile = mesh.getTile(i); tile && tile->header) n += tile->header->polyCount;
    return n;
}

// The smallest number of bits whose power of two is at least n: 1 gives 0, 5 gives 3 and 8 gives
// 3.
int Log2Ceil(int n) {
    int bits = 0;
    while ((1 << bits) < n) ++bits;
    return bits;
}

// Replaces tile (tx, tz) of `mesh` with a fresh bake; an empty bake leaves no tile there.
bool ReplaceTile(dtNavMesh& mesh, const Soup& soup, const NavMeshBuildSettings& settings,
                 const NavTileGrid& grid, int tx, int tz, std::string* error) {
    TileData tile;
    // Baking comes before the removal, so a failed bake leaves the old tile in place.
    if (!BakeTile(soup, settings, grid, tx, tz, tile, error)) return false;
    // Detour refuses a second tile at an occupied position, so the old one has to go first. The
    // mesh frees its data itself, as it was added with DT_TILE_FREE_DATA.
    if (dtTileRef old = mesh.getTileRefAt(tx, tz, 0)) mesh.removeTile(old, nullptr, nullptr);
    if (!tile.data) return true;
    if (dtStatusFailed(mesh.addTile(tile.data, tile.size, DT_TILE_FREE_DATA, 0, nullptr))) {
        // The mesh takes over the data only when addTile succeeds; after a failure it still
        // belongs to this function.
        dtFree(tile.data);
        return Fail(error, "tile " + std::to_string(tx) + ", " + std::to_string(tz) + " could not be added");
    }
    return true;
}

}  // namespace

// Returns null on failure, and also when the bake succeeds but leaves no polygon at all. error is
// written only on failure.
std::shared_ptr<NavMeshData> NavMeshBuilder::Build(std::span<const glm::vec3> vertices,
                                                   std::span<const int> indices,
                                                   const NavMeshBuildSettings& settings,
                                                   std::span<const NavMeshSolid> solids, std::string* error) {
    // Every step below says why it fails; a caller that does not ask lets the reason go.
    std::string ignored;
    if (!error) error = &ignored;
    auto fail = [&](std::string why) {
        *error = std::move(why);
        return nullptr;
    };
    Soup soup;
    if (!MakeSoup(vertices, indices, solids, settings, soup, error)) return nullptr;
    if (settings.tileSize != 0 && settings.tileSize < 16)
        return fail("tileSize must be 0 or at least 16 (got " + std::to_string(settings.tileSize) + ")");

    rcConfig cfg = BaseConfig(settings);
    rcVcopy(cfg.bmin, soup.bmin);
    rcVcopy(cfg.bmax, soup.bmax);
    // Headroom above the highest face, so the top surface gets its clearance cells.
    cfg.bmax[1] += settings.agentHeight;
    // The sizes are rounded to the nearest cell: 10.3 with cells of 0.5 gives 21. An extent below
    // half a cell gives 0, which the check further down turns into an error.
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
    if (cfg.width > kMaxGridSide || cfg.height > kMaxGridSide)
        return fail(Format("bounds of %g x %g m need a grid over 4096 cells a side; raise cellSize (%g)",
                           cfg.bmax[0] - cfg.bmin[0], cfg.bmax[2] - cfg.bmin[2], cfg.cs));
    if (cfg.width < 1 || cfg.height < 1) return fail("the triangles cover no area");

    NavTileGrid grid;
    grid.origin = {cfg.bmin[0], cfg.bmin[1], cfg.bmin[2]};
    if (settings.tileSize == 0) {
        // One tile over everything, with no border: the whole grid at once.
        grid.cellsX = cfg.width;
        grid.cellsZ = cfg.height;
        grid.tilesX = grid.tilesZ = 1;
        grid.farCorner = {cfg.bmax[0], cfg.bmax[1], cfg.bmax[2]};
        grid.tileWidth = cfg.bmax[0] - cfg.bmin[0];
        grid.tileDepth = cfg.bmax[2] - cfg.bmin[2];
    } else {
        grid.cellsX = grid.cellsZ = settings.tileSize;
        // Rounds up so that the last tile covers the remainder: 100 cells in tiles of 32 make 4
        // tiles, which reach past the geometry.
        grid.tilesX = (cfg.width + settings.tileSize - 1) / settings.tileSize;
        grid.tilesZ = (cfg.height + settings.tileSize - 1) / settings.tileSize;
        // Erosion also eats inwards from the edge of a tile's grid, where the ground only seems to
        // end. A border at least walkableRadius cells wide keeps that loss outside the tile
        // proper.
        grid.borderCells = cfg.walkableRadius + 3;
        grid.tileWidth = grid.tileDepth = static_cast<float>(settings.tileSize) * cfg.cs;
        // Headroom of one more agent height: a turned tower's top may rise by a rounding error and must
        // still fit. Spans are measured from the bottom, so the top only clips.
        grid.farCorner = {grid.origin.x + static_cast<float>(grid.tilesX) * grid.tileWidth,
                          cfg.bmax[1] + settings.agentHeight,
                          grid.origin.z + static_cast<float>(grid.tilesZ) * grid.tileDepth};
    }
    // Detour packs tile and polygon numbers into one 32-bit reference and wants at least 10 bits
    // left for its salt, so the two share 22 bits. 100 tiles take 7 bits, which allows 128 tiles
    // of up to 32768 polygons each; at the cap of 14 bits a tile holds no more than 256.
    const int tileBits = std::min(Log2Ceil(grid.tilesX * grid.tilesZ), 14);
    if (grid.tilesX * grid.tilesZ > (1 << tileBits))
        return fail(Format("%g tiles are too many; raise tileSize (%g)", grid.tilesX * grid.tilesZ,
                           settings.tileSize));

    dtNavMeshParams params{};
    params.orig[0] = grid.origin.x;
    params.orig[1] = grid.origin.y;
    params.orig[2] = grid.origin.z;
    params.tileWidth = grid.tileWidth;
    params.tileHeight = grid.tileDepth;
    params.maxTiles = 1 << tileBits;
    params.maxPolys = 1 << (22 - tileBits);
    dtNavMesh* mesh = dtAllocNavMesh();
    if (!mesh) return fail("out of memory for the navmesh");
    if (dtStatusFailed(mesh->init(&params))) {
        dtFreeNavMesh(mesh);
        return fail("navmesh could not be initialised");
    }
    // From here on data holds the mesh, which is why the returns below no longer free it by hand.
    // The upper bound goes in without the headroom, and the polygon count starts at 0 until the
    // tiles are in.
    auto data = std::make_shared<NavMeshData>(
        mesh, settings, glm::vec3(cfg.bmin[0], cfg.bmin[1], cfg.bmin[2]),
        glm::vec3(cfg.bmax[0], cfg.bmax[1] - settings.agentHeight, cfg.bmax[2]), 0, grid);
    for (int tz = 0; tz < grid.tilesZ; ++tz)
        for (int tx = 0; tx < grid.tilesX; ++tx)
            if (!ReplaceTile(*mesh, soup, settings, grid, tx, tz, error)) return nullptr;
    const int polygons = CountPolygons(*mesh);
    if (polygons == 0) return fail("no walkable area for an agent of this size");
    data->NoteTilesReplaced(polygons);
    return data;
}

// Expects the complete geometry, not just the part that changed, since a tile is baked from
// everything that reaches it. changed has to cover both where geometry was and where it is now; a
// tile outside those areas keeps its old surface.
bool NavMeshBuilder::RebuildTiles(NavMeshData& mesh, std::span<const glm::vec3> vertices,
                                  std::span<const int> indices, std::span<const NavMeshSolid> solids,
                                  std::span<const NavMeshArea> changed, int* tilesRebuilt,
                                  std::string* error) {
    std::string ignored;
    if (!error) error = &ignored;
    // Stays 0 when the call fails. On success it also counts the tiles that came from the cache or
    // ended up empty.
    if (tilesRebuilt) *tilesRebuilt = 0;
    // Settings and grid are those of the original bake, so that new tiles fit their neighbours.
    const NavMeshBuildSettings& settings = mesh.settings();
    const NavTileGrid& grid = mesh.grid();
    Soup soup;
    if (!MakeSoup(vertices, indices, solids, settings, soup, error)) return false;
    // A single tile is exactly the bounds of its bake, so any other bounds need a bake anew.
    const bool single = grid.tilesX == 1 && grid.tilesZ == 1 && grid.borderCells == 0;
    const glm::vec3 lo(soup.bmin[0], soup.bmin[1], soup.bmin[2]);
    // Adds the headroom the same way Build does, so unchanged bounds compare exactly equal in the
    // single-tile case. A tiled grid has one agent height to spare: with a top at 10 and agents 2
    // high, farCorner.y is 14, and the top may rise to 12.
    const glm::vec3 hi(soup.bmax[0], soup.bmax[1] + settings.agentHeight, soup.bmax[2]);
    if (single ? (lo != grid.origin || hi != grid.farCorner)
               : (lo.x < grid.origin.x || lo.y < grid.origin.y || lo.z < grid.origin.z ||
                  hi.x > grid.farCorner.x || hi.y > grid.farCorner.y || hi.z > grid.farCorner.z))
        return Fail(error, "the geometry has grown out of the tile grid");
    const float pad = static_cast<float>(grid.borderCells) * settings.cellSize;
    // One flag per tile, row by row along x. Overlapping areas set the same flag, so a tile is
    // baked once however many areas touch it.
    std::vector<char> dirty(static_cast<size_t>(grid.tilesX * grid.tilesZ), 0);
    for (const NavMeshArea& a : changed) {
        auto tileOf = [](float v, float origin, float size, int count) {
            // The clamp assigns an area beyond the grid to the nearest edge tile, which at worst
            // costs a needless bake.
            return std::clamp(static_cast<int>(std::floor((v - origin) / size)), 0, count - 1);
        };
        // Widened by the border because a tile also reads the cells just outside it. With tiles 16
        // wide from x = 0 and a pad of 1.25, a change from 15 to 15.5 spans 13.75 to 16.75 and
        // marks tiles 0 and 1.
        const int tx0 = tileOf(a.minX - pad, grid.origin.x, grid.tileWidth, grid.tilesX);
        const int tx1 = tileOf(a.maxX + pad, grid.origin.x, grid.tileWidth, grid.tilesX);
        const int tz0 = tileOf(a.minZ - pad, grid.origin.z, grid.tileDepth, grid.tilesZ);
        const int tz1 = tileOf(a.maxZ + pad, grid.origin.z, grid.tileDepth, grid.tilesZ);
        for (int tz = tz0; tz <= tz1; ++tz)
            for (int tx = tx0; tx <= tx1; ++tx) dirty[static_cast<size_t>(tz * grid.tilesX + tx)] = 1;
    }
    int rebuilt = 0;
    for (int tz = 0; tz < grid.tilesZ; ++tz)
        for (int tx = 0; tx < grid.tilesX; ++tx) {
            if (!dirty[static_cast<size_t>(tz * grid.tilesX + tx)]) continue;
            if (!ReplaceTile(*mesh.detour(), soup, settings, grid, tx, tz, error)) return false;
            ++rebuilt;
        }
    if (tilesRebuilt) *tilesRebuilt = rebuilt;
    // The count is taken over the whole mesh, as the tiles left alone contribute to it too.
    if (rebuilt > 0) mesh.NoteTilesReplaced(CountPolygons(*mesh.detour()));
    return true;
}

}  // namespace engine::internal
