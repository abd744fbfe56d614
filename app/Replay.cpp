#include "app/Replay.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/CommandLine.h"

namespace {
constexpr const char* kMagic = "lanesiege-replay 1";
// Far more than any run has; keeps a damaged file from eating the memory.
constexpr size_t kMaxPointerChanges = 10000000;

const char* FlowName(Replay::Flow f) {
    switch (f) {
        case Replay::Flow::Level:
            return "level";
        case Replay::Flow::Frames:
            return "frames";
        case Replay::Flow::Window:
            return "window";
    }
    return "level";
}

std::string Float(double v) {
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.9g", v);
    return buf;
}

bool WholeNumber(const std::string& text, long long lo, long long hi, long long& out) {
    if (text.empty()) return false;
    errno = 0;
    char* end = nullptr;
    long long v = std::strtoll(text.c_str(), &end, 10);
    if (errno != 0 || end != text.c_str() + text.size() || v < lo || v > hi) return false;
    out = v;
    return true;
}

bool FiniteFloat(const std::string& text, float& out) {
    if (text.empty()) return false;
    char* end = nullptr;
    float v = std::strtof(text.c_str(), &end);
    if (end != text.c_str() + text.size() || !std::isfinite(v)) return false;
    out = v;
    return true;
}
}  // namespace

bool Replay::Save(const std::string& path, std::string* error) const {
    std::ostringstream o;
    o << kMagic << "\n";
    o << "flow " << FlowName(flow) << "\n";
    o << "seed " << seed << "\n";
    if (level >= 0) o << "level " << level << "\n";
    if (!scene.empty()) o << "scene " << scene << "\n";
    if (!hero.empty()) o << "hero " << hero << "\n";
    o << "screen " << screenWidth << "x" << screenHeight << "\n";
    char seconds[40];
    std::snprintf(seconds, sizeof seconds, "%.17g", maxGameSeconds);
    o << "max-game-seconds " << seconds << "\n";
    for (const PointerChange& p : pointer)
        o << "pointer " << p.frame << " " << Float(p.sample.position.x) << " " << Float(p.sample.position.y)
          << " " << (p.sample.held ? "held" : "free") << "\n";
    char hash[17];
    std::snprintf(hash, sizeof hash, "%016llx", static_cast<unsigned long long>(stateHash));
    o << "end " << frames << " " << hash << "\n";

    const std::string temp = path + ".part";
    {
        std::ofstream f(temp, std::ios::binary | std::ios::trunc);
        f << o.str();
        f.flush();
        if (!f) {
            std::error_code ec;
            std::filesystem::remove(temp, ec);
            *error = "lanesiege: --record " + path + ": cannot be written: " + std::strerror(errno);
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(temp, path, ec);
    if (ec) {
        std::filesystem::remove(temp, ec);
        *error = "lanesiege: --record " + path + ": cannot be written: " + ec.message();
        return false;
    }
    return true;
}

bool Replay::Load(const std::string& path, Replay& out, std::string* error) {
    std::ifstream f(path, std::ios::binary);
    if (!f) {
        *error = "lanesiege: --replay " + path + ": cannot be read: " + std::strerror(errno);
        return false;
    }
    out = Replay{};
    int lineNumber = 0;
    auto bad = [&](const std::string& what) {
        *error = "lanesiege: --replay " + path + ":" + std::to_string(lineNumber) + ": " + what;
        return false;
    };
    std::string line;
    bool ended = false, sawFlow = false, sawSeed = false;
    while (std::getline(f, line)) {
        ++lineNumber;
        if (lineNumber == 1) {
            if (line != kMagic)
                return bad("not a Lane Siege recording (the first line should be \"" + std::string(kMagic) +
                           "\")");
            continue;
        }
        if (line.empty()) continue;
        if (ended) return bad("nothing may follow the end line");
        std::istringstream words(line);
        std::string key;
        words >> key;
        std::vector<std::string> args;
        for (std::string w; words >> w;) args.push_back(w);
        auto count = [&](size_t n) { return args.size() == n; };
        long long v = 0;
        if (key == "flow" && count(1)) {
            if (args[0] == "level")
                out.flow = Flow::Level;
            else if (args[0] == "frames")
                out.flow = Flow::Frames;
            else if (args[0] == "window")
                out.flow = Flow::Window;
            else
                return bad("flow needs level, frames or window, got \"" + args[0] + "\"");
            sawFlow = true;
        } else if (key == "seed" && count(1)) {
            if (!WholeNumber(args[0], 0, 4294967295LL, v))
                return bad("seed needs a whole number from 0 to 4294967295");
            out.seed = static_cast<uint32_t>(v);
            sawSeed = true;
        } else if (key == "level" && count(1)) {
            if (!WholeNumber(args[0], 0, CommandLine::kMaxLevelIndex, v))
                return bad("level needs a level index from 0 to " +
                           std::to_string(CommandLine::kMaxLevelIndex));
            out.level = static_cast<int>(v);
        } else if (key == "scene" && count(1)) {
            // The same rule as --scene: a name inside assets/scenes, never a path out of it.
            if (!CommandLine::IsSceneName(args[0]))
                return bad("scene needs a scene name under assets/scenes/");
            out.scene = args[0];
        } else if (key == "hero" && count(1)) {
            if (args[0] != "robin" && args[0] != "merlin" && args[0] != "arthur")
                return bad("hero needs robin, merlin or arthur");
            out.hero = args[0];
        } else if (key == "screen" && count(1)) {
            size_t x = args[0].find('x');
            long long w = 0, h = 0;
            if (x == std::string::npos || !WholeNumber(args[0].substr(0, x), 16, 16384, w) ||
                !WholeNumber(args[0].substr(x + 1), 16, 16384, h))
                return bad("screen needs a size like 1080x1920 (16 to 16384 each way)");
            out.screenWidth = static_cast<int>(w);
            out.screenHeight = static_cast<int>(h);
        } else if (key == "max-game-seconds" && count(1)) {
            char* endp = nullptr;
            double s = std::strtod(args[0].c_str(), &endp);
            if (endp != args[0].c_str() + args[0].size() || !std::isfinite(s) || !(s > 0) ||
                s > CommandLine::kMaxGameSeconds)
                return bad("max-game-seconds needs a number of seconds above 0 and at most 86400");
            out.maxGameSeconds = s;
        } else if (key == "pointer" && count(4)) {
            PointerChange p;
            float x = 0, y = 0;
            if (!WholeNumber(args[0], 1, CommandLine::kMaxFrames, v))
                return bad("pointer needs a frame number first");
            p.frame = static_cast<int>(v);
            if (!out.pointer.empty() && p.frame <= out.pointer.back().frame)
                return bad("pointer frames must grow from line to line");
            if (!FiniteFloat(args[1], x) || !FiniteFloat(args[2], y))
                return bad("pointer needs a finite x and y");
            if (args[3] != "held" && args[3] != "free") return bad("pointer needs held or free last");
            if (out.pointer.size() >= kMaxPointerChanges) return bad("too many pointer lines");
            p.sample.position = {x, y};
            p.sample.held = args[3] == "held";
            out.pointer.push_back(p);
        } else if (key == "end" && count(2)) {
            if (!WholeNumber(args[0], 0, CommandLine::kMaxFrames, v))
                return bad("end needs the frame count first");
            out.frames = static_cast<int>(v);
            char* endp = nullptr;
            errno = 0;
            unsigned long long hash = std::strtoull(args[1].c_str(), &endp, 16);
            if (args[1].size() != 16 || errno != 0 || endp != args[1].c_str() + args[1].size())
                return bad("end needs the state hash (16 hexadecimal digits) last");
            out.stateHash = hash;
            ended = true;
        } else {
            return bad("unknown line \"" + line + "\"");
        }
    }
    if (lineNumber == 0) return bad("the file is empty");
    if (!sawFlow || !sawSeed || !ended) {
        ++lineNumber;
        return bad(std::string("the recording lacks its ") +
                   (!sawFlow   ? "flow"
                    : !sawSeed ? "seed"
                               : "end") +
                   " line");
    }
    if (out.flow == Flow::Level && out.level < 0) return bad("a level run needs its level line");
    if (!out.pointer.empty() && out.pointer.back().frame > out.frames)
        return bad("a pointer line comes after the end frame");
    return true;
}
