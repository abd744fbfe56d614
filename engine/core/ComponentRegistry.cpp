#include "engine/core/ComponentRegistry.h"

#include <cxxabi.h>

#include <cstdlib>
#include <map>
#include <memory>

#include "engine/core/Transform.h"

namespace engine::internal {
namespace {
std::map<std::string, ComponentType*>& Components() {
    static std::map<std::string, ComponentType*> types;
    return types;
}
std::map<std::string, AssetType*>& Assets() {
    static std::map<std::string, AssetType*> types;
    return types;
}
std::string ShortName(std::string name) {
    size_t colon = name.rfind("::");
    return colon == std::string::npos ? name : name.substr(colon + 2);
}
}  // namespace

std::string Demangle(const char* name) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> out(abi::__cxa_demangle(name, nullptr, nullptr, &status),
                                               std::free);
    return ShortName(status == 0 && out ? out.get() : name);
}

uint32_t NextComponentTypeId() {
    static uint32_t last = 0;
    return ++last;
}

void RegisterComponentType(ComponentType* type) {
    type->name = ShortName(type->name);
    Components()[type->name] = type;
}

void RegisterAssetType(AssetType* type) {
    type->name = ShortName(type->name);
    Assets()[type->name] = type;
}

const ComponentType* FindComponentType(const std::string& name) {
    auto it = Components().find(name);
    return it == Components().end() ? nullptr : it->second;
}

const AssetType* FindAssetType(const std::string& name) {
    auto it = Assets().find(name);
    return it == Assets().end() ? nullptr : it->second;
}

std::vector<std::string> ComponentTypeNames() {
    std::vector<std::string> out;
    for (auto& [name, t] : Components()) out.push_back(name);
    return out;
}

}  // namespace engine::internal
