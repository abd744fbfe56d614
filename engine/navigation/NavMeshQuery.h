#pragma once
#include <array>
#include <cstdint>
#include <memory>

#include <glm/vec3.hpp>

#include "engine/navigation/NavAreas.h"
#include "engine/navigation/NavMeshData.h"

class dtNavMeshQuery;

namespace engine::internal {

struct NavSample {
    glm::vec3 position{0.0f};  // nearest point on the mesh
    glm::vec3 normal{0.0f, 1.0f, 0.0f};
    float distance = 0.0f;      // from the queried point [m]
    int mask = 0;               // 1 << area of the polygon hit
    std::uint64_t polygon = 0;  // Detour polygon reference
};

// Nearest-point queries on one baked mesh. Not thread-safe: one query object per user.
class NavMeshQuery {
public:
    explicit NavMeshQuery(std::shared_ptr<const NavMeshData> mesh);
    ~NavMeshQuery();
    NavMeshQuery(const NavMeshQuery&) = delete;
    NavMeshQuery& operator=(const NavMeshQuery&) = delete;

    // Nearest point of the mesh within a sphere of maxDistance [m, > 0] around point, on polygons whose
    // area is in areaMask. Cost grows with the polygons inside the sphere's bounding box; the answers
    // to recent questions are kept, so asking the same again (units heading for one castle) is cheap.
    bool SamplePosition(glm::vec3 point, float maxDistance, int areaMask, NavSample& out) const;
    // Forgets the kept answers; for when the mesh's polygons change.
    void ForgetSamples() const;

    const std::shared_ptr<const NavMeshData>& mesh() const { return mesh_; }
    dtNavMeshQuery* detour() const { return query_; }

private:
    bool Sample(glm::vec3 point, float maxDistance, int areaMask, NavSample& out) const;
    struct KeptSample {
        std::array<std::uint32_t, 5> key{};  // bits of point, maxDistance, areaMask
        bool used = false;
        bool found = false;
        std::uint64_t stamp = 0;  // last use; the older of a set's two goes first
        NavSample sample;
    };
    std::shared_ptr<const NavMeshData> mesh_;
    dtNavMeshQuery* query_;
    mutable std::array<KeptSample, 128> kept_{};  // sets of two
    mutable std::uint64_t keptClock_ = 0;
};

}  // namespace engine::internal
