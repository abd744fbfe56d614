#include "engine/navigation/NavMeshQuery.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <cassert>
#include <cmath>
#include <cstring>
#include <limits>

#include <glm/geometric.hpp>

namespace engine::internal {
namespace {

constexpr int kMaxSearchNodes = 2048;

class NearestInSphere : public dtPolyQuery {
public:
    NearestInSphere(const dtNavMeshQuery& query, const float* center) : query_(query), center_(center) {}
    dtPolyRef best = 0;
    float bestDistSqr = std::numeric_limits<float>::max();
    float bestPoint[3] = {0, 0, 0};

    void process(const dtMeshTile*, dtPoly**, dtPolyRef* refs, int count) override {
        for (int i = 0; i < count; ++i) {
            float closest[3];
            if (dtStatusFailed(query_.closestPointOnPoly(refs[i], center_, closest, nullptr))) continue;
            const float dx = closest[0] - center_[0], dy = closest[1] - center_[1],
                        dz = closest[2] - center_[2];
            const float d = dx * dx + dy * dy + dz * dz;
            if (d < bestDistSqr) {
                bestDistSqr = d;
                best = refs[i];
                bestPoint[0] = closest[0];
                bestPoint[1] = closest[1];
                bestPoint[2] = closest[2];
            }
        }
    }

private:
    const dtNavMeshQuery& query_;
    const float* center_;
};

glm::vec3 PolygonNormal(const dtMeshTile* tile, const dtPoly* poly) {
    // Newell's method: robust for the slightly non-planar polygons Recast makes.
    glm::vec3 n(0.0f);
    for (int i = 0; i < poly->vertCount; ++i) {
        const float* a = &tile->verts[poly->verts[i] * 3];
        const float* b = &tile->verts[poly->verts[(i + 1) % poly->vertCount] * 3];
        n.x += (a[1] - b[1]) * (a[2] + b[2]);
        n.y += (a[2] - b[2]) * (a[0] + b[0]);
        n.z += (a[0] - b[0]) * (a[1] + b[1]);
    }
    const float len = glm::length(n);
    if (len <= 1e-6f) return {0.0f, 1.0f, 0.0f};
    n /= len;
    return n.y < 0 ? -n : n;
}

}  // namespace

NavMeshQuery::NavMeshQuery(std::shared_ptr<const NavMeshData> mesh)
    : mesh_(std::move(mesh)), query_(dtAllocNavMeshQuery()) {
    assert(mesh_ && "NavMeshQuery needs a mesh");
    if (!query_ || dtStatusFailed(query_->init(mesh_->detour(), kMaxSearchNodes)))
        assert(false && "dtNavMeshQuery init failed");
}

NavMeshQuery::~NavMeshQuery() { dtFreeNavMeshQuery(query_); }

void NavMeshQuery::ForgetSamples() const {
    for (KeptSample& k : kept_) k = KeptSample{};
}

bool NavMeshQuery::SamplePosition(glm::vec3 point, float maxDistance, int areaMask, NavSample& out) const {
    std::array<std::uint32_t, 5> key;
    std::memcpy(&key[0], &point.x, 4);
    std::memcpy(&key[1], &point.y, 4);
    std::memcpy(&key[2], &point.z, 4);
    std::memcpy(&key[3], &maxDistance, 4);
    std::memcpy(&key[4], &areaMask, 4);
    // Every bit of the key must reach the low bits that pick the set: points often differ in a sign only.
    std::uint64_t h = 0x9e3779b97f4a7c15ull;
    for (std::uint32_t k : key) {
        h ^= k;
        h *= 0xff51afd7ed558ccdull;
        h ^= h >> 33;
    }
    const size_t set = static_cast<size_t>(h % (kept_.size() / 2)) * 2;
    for (size_t way = set; way < set + 2; ++way) {
        KeptSample& k = kept_[way];
        if (k.used && k.key == key) {
            k.stamp = ++keptClock_;
            if (k.found) out = k.sample;
            return k.found;
        }
    }
    KeptSample& slot = kept_[set].stamp <= kept_[set + 1].stamp ? kept_[set] : kept_[set + 1];
    NavSample sample;
    const bool found = Sample(point, maxDistance, areaMask, sample);
    slot.used = true;
    slot.key = key;
    slot.found = found;
    slot.sample = sample;
    slot.stamp = ++keptClock_;
    if (found) out = sample;
    return found;
}

bool NavMeshQuery::Sample(glm::vec3 point, float maxDistance, int areaMask, NavSample& out) const {
    if (!(maxDistance > 0) || !std::isfinite(point.x) || !std::isfinite(point.y) || !std::isfinite(point.z))
        return false;
    dtQueryFilter filter;
    filter.setIncludeFlags(static_cast<unsigned short>(areaMask & 0xffff));
    if (filter.getIncludeFlags() == 0) return false;
    const float center[3] = {point.x, point.y, point.z};
    const float extents[3] = {maxDistance, maxDistance, maxDistance};
    NearestInSphere nearest(*query_, center);
    if (dtStatusFailed(query_->queryPolygons(center, extents, &filter, &nearest)) || nearest.best == 0)
        return false;
    if (nearest.bestDistSqr > maxDistance * maxDistance) return false;

    const dtMeshTile* tile = nullptr;
    const dtPoly* poly = nullptr;
    mesh_->detour()->getTileAndPolyByRefUnsafe(nearest.best, &tile, &poly);
    out.position = {nearest.bestPoint[0], nearest.bestPoint[1], nearest.bestPoint[2]};
    out.normal = PolygonNormal(tile, poly);
    out.distance = std::sqrt(nearest.bestDistSqr);
    out.mask = 1 << poly->getArea();
    out.polygon = nearest.best;
    return true;
}

}  // namespace engine::internal
