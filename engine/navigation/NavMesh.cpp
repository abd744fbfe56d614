#include "engine/navigation/NavMesh.h"

#include <limits>

#include "engine/navigation/NavigationService.h"

namespace engine {

bool NavMesh::SamplePosition(Vector3 sourcePosition, NavMeshHit& hit, float maxDistance, int areaMask) {
    constexpr float inf = std::numeric_limits<float>::infinity();
    hit = NavMeshHit{};
    hit.position = {inf, inf, inf};
    hit.distance = inf;
    internal::NavigationService* nav = internal::NavigationService::Current();
    const internal::NavMeshQuery* query = nav ? nav->crowd().query() : nullptr;
    internal::NavSample sample;
    if (!query || !query->SamplePosition({sourcePosition.x, sourcePosition.y, sourcePosition.z}, maxDistance,
                                         areaMask, sample))
        return false;
    hit.position = {sample.position.x, sample.position.y, sample.position.z};
    hit.normal = {sample.normal.x, sample.normal.y, sample.normal.z};
    hit.distance = sample.distance;
    hit.mask = sample.mask;
    hit.hit = true;
    return true;
}

}  // namespace engine
