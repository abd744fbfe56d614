#include "engine/navigation/NavMeshData.h"

#include <DetourNavMesh.h>

namespace engine::internal {

NavMeshData::NavMeshData(dtNavMesh* mesh, const NavMeshBuildSettings& settings, glm::vec3 boundsMin,
                         glm::vec3 boundsMax, int polygonCount, const NavTileGrid& grid)
    : mesh_(mesh),
      settings_(settings),
      boundsMin_(boundsMin),
      boundsMax_(boundsMax),
      polygonCount_(polygonCount),
      grid_(grid) {}

NavMeshData::~NavMeshData() { dtFreeNavMesh(mesh_); }

}  // namespace engine::internal
