#pragma once
#include <string>

#include "engine/core/Math.h"

namespace ZELK {

// The toolkit's coloured diagnostic lines, written at information level.
class DirectLog {
public:
    static void Debug(const std::string& text);
    // hexColorCode: six hex digits, no '#'; inserted as given.
    static void Debug(const std::string& text, const std::string& hexColorCode);
    static void Debug(const std::string& text, const engine::Color& color);
    static std::string HexOf(const engine::Color& color);  // "RRGGBB", alpha left out
};

}  // namespace ZELK
