#include "zelk/extensions/DirectLog.h"

#include <cmath>
#include <cstdio>

#include "engine/core/Log.h"

namespace ZELK {

void DirectLog::Debug(const std::string& text) { engine::Log::Info(text); }

void DirectLog::Debug(const std::string& text, const std::string& hexColorCode) {
    engine::Log::Info("<color=#" + hexColorCode + ">" + text + "</color>");
}

void DirectLog::Debug(const std::string& text, const engine::Color& color) { Debug(text, HexOf(color)); }

std::string DirectLog::HexOf(const engine::Color& color) {
    auto channel = [](float v) {
        long n = std::lround(static_cast<double>(v) * 255.0);
        return static_cast<unsigned>(n < 0 ? 0 : (n > 255 ? 255 : n));
    };
    char buf[8];
    std::snprintf(buf, sizeof buf, "%02X%02X%02X", channel(color.r), channel(color.g), channel(color.b));
    return buf;
}

}  // namespace ZELK
