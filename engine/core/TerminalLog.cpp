/*
 * Formats log lines for a terminal, turning colour tags in the text into escape sequences, and
 * decides whether a stream should get colour at all. Format scans the text once and keeps a stack
 * of open tags, so that closing an inner tag restores the outer colour. With colour off the
 * recognised tags are still removed, but no escapes are written.
 */
#include "engine/core/TerminalLog.h"

#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <vector>

namespace engine {
namespace {

constexpr std::string_view kOpen = "<color=";
constexpr std::string_view kClose = "</color>";
constexpr std::string_view kDefault = "\x1b[39m";
constexpr std::string_view kReset = "\x1b[0m";

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// "#RRGGBB" or "#RRGGBBAA" as a foreground escape; the alpha does not show on a terminal.
std::optional<std::string> Escape(std::string_view value) {
    // "#ff8000" has 7 characters and gives the channels 255, 128 and 0, so the result ends in
    // "38;2;255;128;0m". With 9 characters the last two must still be hex digits.
    if (value.size() != 7 && value.size() != 9) return std::nullopt;
    if (value[0] != '#') return std::nullopt;
    int channel[3];
    for (int i = 0; i < 3; ++i) {
        int hi = HexDigit(value[1 + 2 * i]), lo = HexDigit(value[2 + 2 * i]);
        if (hi < 0 || lo < 0) return std::nullopt;
        channel[i] = hi * 16 + lo;
    }
    if (value.size() == 9 && (HexDigit(value[7]) < 0 || HexDigit(value[8]) < 0)) return std::nullopt;
    return "\x1b[38;2;" + std::to_string(channel[0]) + ";" + std::to_string(channel[1]) + ";" +
           std::to_string(channel[2]) + "m";
}

const char* LevelEscape(LogLevel level) {
    switch (level) {
        case LogLevel::Warning:
            return "\x1b[33m";
        case LogLevel::Error:
            return "\x1b[31m";
        default:
            return nullptr;
    }
}

}  // namespace

std::string TerminalLog::Format(LogLevel level, std::string_view text, bool colour) {
    std::string out = "[";
    const char* levelColour = colour ? LevelEscape(level) : nullptr;
    if (levelColour) out += levelColour;
    out += LogLevelName(level);
    if (levelColour) out += kDefault;
    out += "] ";
    // Each open tag pushes the escape it set (empty when its colour does not read).
    std::vector<std::string> open;
    auto current = [&]() -> std::string_view {
        for (auto it = open.rbegin(); it != open.rend(); ++it)
            if (!it->empty()) return *it;
        return kDefault;
    };
    size_t i = 0;
    while (i < text.size()) {
        if (text.substr(i, kOpen.size()) == kOpen) {
            size_t end = text.find('>', i);
            size_t nested = text.find('<', i + 1);
            // A tag counts only if its ">" comes before any further "<"; otherwise the characters
            // are printed as ordinary text.
            if (end != std::string_view::npos && (nested == std::string_view::npos || nested > end)) {
                std::string escape =
                    Escape(text.substr(i + kOpen.size(), end - i - kOpen.size())).value_or("");
                if (colour && !escape.empty()) out += escape;
                // Pushed even when empty, so that the matching close tag is consumed and does not
                // end an outer colour.
                open.push_back(std::move(escape));
                i = end + 1;
                continue;
            }
        }
        // A close tag with nothing open is left in the text.
        if (!open.empty() && text.substr(i, kClose.size()) == kClose) {
            bool coloured = !open.back().empty();
            open.pop_back();
            if (colour && coloured) out += current();
            i += kClose.size();
            continue;
        }
        out += text[i++];
    }
    // Tags left open would otherwise colour whatever the terminal prints next.
    if (colour && current() != kDefault) out += kReset;
    return out;
}

bool TerminalLog::ShowsColour(std::FILE* stream) {
    if (!stream || !::isatty(::fileno(stream))) return false;
    // NO_COLOR turns colour off only when set to a non-empty value.
    if (const char* none = std::getenv("NO_COLOR"); none && *none) return false;
    const char* term = std::getenv("TERM");
    return term && *term && std::string_view(term) != "dumb";
}

}  // namespace engine
