#include "app/CommandLine.h"

#include <charconv>
#include <cstdlib>
#include <string_view>

namespace {
template <class T>
bool ParseNumber(std::string_view text, T& out) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}
bool ParseDouble(const std::string& text, double& out) {
    char* end = nullptr;
    out = std::strtod(text.c_str(), &end);
    return !text.empty() && end == text.c_str() + text.size();
}
}  // namespace

const char* CommandLine::Usage() {
    return "Usage: lanesiege [flags]\n"
           "  --headless              run without a window, as fast as the machine allows\n"
           "  --offscreen             render into an offscreen GL context (no display needed)\n"
           "  --autoplay              a built-in player steers the hero and picks cards\n"
           "  --seed S                seed of the random generator (default 1)\n"
           "  --level N               play level index N (0-based) instead of the saved progress\n"
           "  --frames N              stop after N frames\n"
           "  --max-game-seconds T    headless: stop a level after T game seconds (default 1800)\n"
           "  --data-dir D            keep progress in D instead of $XDG_DATA_HOME/lanesiege\n"
           "  --asset-dir D           read scenes and assets from D (default: the built-in assets)\n"
           "  --screen WxH            screen size in pixels (headless default 1080x1920)\n"
           "  --screenshot FILE       save a PNG of the frame given by --at-frame\n"
           "  --at-frame N            the frame for --screenshot (default: the last frame)\n"
           "  --help                  show this text\n";
}

std::optional<std::string> CommandLine::Parse(int argc, char** argv, CommandLine& out) {
    for (int i = 1; i < argc; ++i) {
        std::string flag = argv[i];
        auto value = [&](std::string& v) -> bool {
            if (i + 1 >= argc) return false;
            v = argv[++i];
            return true;
        };
        std::string v;
        if (flag == "--headless") {
            out.headless = true;
        } else if (flag == "--autoplay") {
            out.autoplay = true;
        } else if (flag == "--offscreen") {
            out.offscreen = true;
        } else if (flag == "--help" || flag == "-h") {
            out.help = true;
        } else if (flag == "--seed") {
            if (!value(v) || !ParseNumber(v, out.seed)) return "lanesiege: --seed needs a whole number from 0 to 4294967295, got \"" + v + "\"";
            out.seedGiven = true;
        } else if (flag == "--level") {
            if (!value(v) || !ParseNumber(v, out.level) || out.level < 0) return "lanesiege: --level needs a level index of 0 or more, got \"" + v + "\"";
        } else if (flag == "--frames") {
            if (!value(v) || !ParseNumber(v, out.frames) || out.frames < 0) return "lanesiege: --frames needs a frame count of 0 or more, got \"" + v + "\"";
        } else if (flag == "--at-frame") {
            if (!value(v) || !ParseNumber(v, out.atFrame) || out.atFrame < 0) return "lanesiege: --at-frame needs a frame number of 0 or more, got \"" + v + "\"";
        } else if (flag == "--max-game-seconds") {
            if (!value(v) || !ParseDouble(v, out.maxGameSeconds) || !(out.maxGameSeconds > 0))
                return "lanesiege: --max-game-seconds needs a positive number of seconds, got \"" + v + "\"";
        } else if (flag == "--data-dir") {
            if (!value(v) || v.empty()) return "lanesiege: --data-dir needs a folder";
            out.dataDir = v;
        } else if (flag == "--asset-dir") {
            if (!value(v) || v.empty()) return "lanesiege: --asset-dir needs a folder";
            out.assetDir = v;
        } else if (flag == "--screenshot") {
            if (!value(v) || v.empty()) return "lanesiege: --screenshot needs a file name";
            out.screenshot = v;
        } else if (flag == "--screen") {
            if (!value(v)) return "lanesiege: --screen needs a size like 1080x1920";
            size_t x = v.find('x');
            if (x == std::string::npos || !ParseNumber(std::string_view(v).substr(0, x), out.screenWidth) ||
                !ParseNumber(std::string_view(v).substr(x + 1), out.screenHeight) || out.screenWidth <= 0 || out.screenHeight <= 0)
                return "lanesiege: --screen needs a size like 1080x1920, got \"" + v + "\"";
            out.screenGiven = true;
        } else {
            return "lanesiege: unknown flag \"" + flag + "\" (see --help)";
        }
    }
    return std::nullopt;
}
