#pragma once
#include <cstdint>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <type_traits>
#include <typeinfo>

namespace engine {

class Component;
class Collider;
namespace internal {
class ReadContext;
class CopyContext;
}  // namespace internal

enum CallbackBits : uint32_t {
    kCallStart = 1u << 0,
    kCallFixedUpdate = 1u << 1,
    kCallUpdate = 1u << 2,
    kCallLateUpdate = 1u << 3,
    kCallTrigger = 1u << 4,
    kCallTriggerExit = 1u << 5,
};

// What the engine knows of a component type: its name in scene files, execution order, which
// per-frame callbacks it overrides, and how its fields are read and copied.
struct ComponentType {
    std::string name;
    uint32_t id = 0;  // dense, from 1, in the order the types are first used; indexes the lookup caches
    int executionOrder = 0;
    uint32_t callbacks = 0;
    std::unique_ptr<Component> (*create)() = nullptr;
    void (*read)(Component&, const nlohmann::json&, internal::ReadContext&,
                 const std::string& jsonPath) = nullptr;
    void (*copy)(const Component& from, Component& to, internal::CopyContext&) = nullptr;
    void (*write)(const Component&, nlohmann::json&) = nullptr;
};

namespace internal {
std::string Demangle(const char* name);
void RegisterComponentType(ComponentType* type);
uint32_t NextComponentTypeId();

template <class T>
int ExecutionOrderOf() {
    if constexpr (requires { T::executionOrder; })
        return T::executionOrder;
    else
        return 0;
}

template <class T>
uint32_t CallbackMaskOf();

template <class T>
ComponentType& TypeInfo() {
    static ComponentType type = [] {
        ComponentType t;
        t.name = Demangle(typeid(T).name());
        t.id = NextComponentTypeId();
        t.executionOrder = ExecutionOrderOf<T>();
        t.callbacks = CallbackMaskOf<T>();
        if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>)
            t.create = []() -> std::unique_ptr<Component> { return std::make_unique<T>(); };
        return t;
    }();
    return type;
}
}  // namespace internal

}  // namespace engine
