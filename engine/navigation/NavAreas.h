#pragma once

namespace engine::internal {

// Area ids follow the usual convention: 0 walkable, 1 not walkable, 2 jump; a mask has bit 1 << area.
constexpr int kWalkableArea = 0;
constexpr int kAllAreas = -1;

}  // namespace engine::internal
