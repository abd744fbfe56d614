#pragma once
#include <string>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/core/ComponentType.h"

namespace engine::internal {

const ComponentType* FindComponentType(const std::string& name);
const AssetType* FindAssetType(const std::string& name);
std::vector<std::string> ComponentTypeNames();

}  // namespace engine::internal
