#pragma once
#include <string>
#include <string_view>
#include <utility>

namespace engine {

// Value names of an enumeration, for data files and log lines. Specialise with ENGINE_ENUM.
template <class E>
struct EnumTraits {
    static constexpr bool known = false;
};

template <class E>
std::string EnumName(E value) {
    if constexpr (EnumTraits<E>::known) {
        for (const auto& [name, v] : EnumTraits<E>::values)
            if (v == value) return std::string(name);
    }
    return std::to_string(static_cast<long long>(value));
}

}  // namespace engine

// Names an enumeration's values: ENGINE_ENUM(TeamID, {"BLUE", TeamID::BLUE}, {"RED", TeamID::RED}).
// Use at global scope.
#define ENGINE_ENUM(E, ...)                                                       \
    template <>                                                                   \
    struct engine::EnumTraits<E> {                                                \
        static constexpr bool known = true;                                       \
        static constexpr std::pair<std::string_view, E> values[] = {__VA_ARGS__}; \
    }
