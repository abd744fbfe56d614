/*
 * Writes a Replay as text and reads it back, refusing input that breaks the format. Save emits the
 * first line, one keyed line for each fact and the end line last, then moves the finished file
 * into place. Load checks the first line and hands the others to ReadLine, which finds a reader in
 * kLineKinds by key and word count. The readers fill the Replay and mark required lines in Seen,
 * and CheckWhole tests what can be judged only after the end line. Save, kLineKinds and the
 * readers must agree on keys, word order and number formats.
 */
#include "app/Replay.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <utility>
#include <vector>

#include "app/CommandLine.h"

namespace {
// Load compares the whole first line with this text, so changing it makes existing recordings
// unreadable.
constexpr const char* kMagic = "lanesiege-replay 1";
// Far more than any run has; keeps a damaged file from eating the memory.
constexpr size_t kMaxPointerChanges = 10000000;

// These words must stay the ones ReadFlow accepts.
const char* FlowName(Replay::Flow f) {
    switch (f) {
        case Replay::Flow::Level:
            return "level";
        case Replay::Flow::Frames:
            return "frames";
        case Replay::Flow::Window:
            return "window";
    }
    // Reached only by a value outside the enumerators; it keeps the function from ending without a
    // result.
    return "level";
}

std::string Float(double v) {
    char buf[40];
    // Nine significant digits identify any float. 540.333313 reads back to the same value, whereas
    // the six digits of a plain %g would give 540.333, a different float.
    std::snprintf(buf, sizeof buf, "%.9g", v);
    return buf;
}

// Changes out only on success. Unlike from_chars, strtoll accepts leading spaces and a plus sign,
// but the text comes from words already split at whitespace.
bool WholeNumber(const std::string& text, long long lo, long long hi, long long& out) {
    if (text.empty()) return false;
    // strtoll reports overflow through errno and does not clear it on success, so an old error
    // would otherwise reject a good number.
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
    // Text too large for a float turns into infinity, so the finite test covers overflow as well
    // as a literal inf or nan.
    if (end != text.c_str() + text.size() || !std::isfinite(v)) return false;
    out = v;
    return true;
}

// What a reading has met so far.
struct Seen {
    bool flow = false;
    bool seed = false;
    bool end = false;
};

using Words = std::vector<std::string>;

// Lets a reader set the reason and return false in one statement.
bool Fail(std::string* why, std::string text) {
    *why = std::move(text);
    return false;
}

// args holds exactly the number of words given in kLineKinds, which is why the readers index it
// without checking its size.
bool ReadFlow(const Words& args, Replay& out, Seen& seen, std::string* why) {
    if (args[0] == "level")
        out.flow = Replay::Flow::Level;
    else if (args[0] == "frames")
        out.flow = Replay::Flow::Frames;
    else if (args[0] == "window")
        out.flow = Replay::Flow::Window;
    else
        return Fail(why, "flow needs level, frames or window, got \"" + args[0] + "\"");
    seen.flow = true;
    return true;
}

bool ReadSeed(const Words& args, Replay& out, Seen& seen, std::string* why) {
    long long v = 0;
    if (!WholeNumber(args[0], 0, 4294967295LL, v))
        return Fail(why, "seed needs a whole number from 0 to 4294967295");
    // The range test above makes this cast lossless.
    out.seed = static_cast<uint32_t>(v);
    seen.seed = true;
    return true;
}

bool ReadLevel(const Words& args, Replay& out, Seen&, std::string* why) {
    long long v = 0;
    if (!WholeNumber(args[0], 0, CommandLine::kMaxLevelIndex, v))
        return Fail(why,
                    "level needs a level index from 0 to " + std::to_string(CommandLine::kMaxLevelIndex));
    out.level = static_cast<int>(v);
    return true;
}

bool ReadScene(const Words& args, Replay& out, Seen&, std::string* why) {
    // The same rule as --scene: a name inside assets/scenes, never a path out of it.
    if (!CommandLine::IsSceneName(args[0])) return Fail(why, "scene needs a scene name under assets/scenes/");
    out.scene = args[0];
    return true;
}

bool ReadHero(const Words& args, Replay& out, Seen&, std::string* why) {
    if (args[0] != "robin" && args[0] != "merlin" && args[0] != "arthur")
        return Fail(why, "hero needs robin, merlin or arthur");
    out.hero = args[0];
    return true;
}

bool ReadScreen(const Words& args, Replay& out, Seen&, std::string* why) {
    size_t x = args[0].find('x');
    long long w = 0, h = 0;
    // Both halves are read whole, so "1080x1920x2" fails on "1920x2".
    if (x == std::string::npos || !WholeNumber(args[0].substr(0, x), 16, 16384, w) ||
        !WholeNumber(args[0].substr(x + 1), 16, 16384, h))
        return Fail(why, "screen needs a size like 1080x1920 (16 to 16384 each way)");
    out.screenWidth = static_cast<int>(w);
    out.screenHeight = static_cast<int>(h);
    return true;
}

bool ReadMaxGameSeconds(const Words& args, Replay& out, Seen&, std::string* why) {
    char* endp = nullptr;
    double s = std::strtod(args[0].c_str(), &endp);
    // args[0] cannot be empty, since words split from a stream have at least one character; the
    // end test alone therefore shows that a number was read.
    if (endp != args[0].c_str() + args[0].size() || !std::isfinite(s) || !(s > 0) ||
        s > CommandLine::kMaxGameSeconds)
        return Fail(why, "max-game-seconds needs a number of seconds above 0 and at most 86400");
    out.maxGameSeconds = s;
    return true;
}

bool ReadPointer(const Words& args, Replay& out, Seen&, std::string* why) {
    Replay::PointerChange p;
    long long v = 0;
    float x = 0, y = 0;
    if (!WholeNumber(args[0], 1, CommandLine::kMaxFrames, v))
        return Fail(why, "pointer needs a frame number first");
    p.frame = static_cast<int>(v);
    // Strictly ascending frames let CheckWhole look at the last entry alone and let playback move
    // forward through the list without searching. Frame 12 after frame 12 is refused, as is 11.
    if (!out.pointer.empty() && p.frame <= out.pointer.back().frame)
        return Fail(why, "pointer frames must grow from line to line");
    if (!FiniteFloat(args[1], x) || !FiniteFloat(args[2], y))
        return Fail(why, "pointer needs a finite x and y");
    if (args[3] != "held" && args[3] != "free") return Fail(why, "pointer needs held or free last");
    if (out.pointer.size() >= kMaxPointerChanges) return Fail(why, "too many pointer lines");
    p.sample.position = {x, y};
    p.sample.held = args[3] == "held";
    // Appended after all tests have passed, so a refused line adds no entry.
    out.pointer.push_back(p);
    return true;
}

bool ReadEnd(const Words& args, Replay& out, Seen& seen, std::string* why) {
    long long v = 0;
    if (!WholeNumber(args[0], 0, CommandLine::kMaxFrames, v))
        return Fail(why, "end needs the frame count first");
    out.frames = static_cast<int>(v);
    char* endp = nullptr;
    errno = 0;
    unsigned long long hash = std::strtoull(args[1].c_str(), &endp, 16);
    // The length test keeps to the padded form Save writes: "00000000000000ff" reads as 255, while
    // "ff" is refused. A shortened hash, as from a cut-off file, therefore does not pass as a
    // smaller number.
    if (args[1].size() != 16 || errno != 0 || endp != args[1].c_str() + args[1].size())
        return Fail(why, "end needs the state hash (16 hexadecimal digits) last");
    out.stateHash = hash;
    seen.end = true;
    return true;
}

// Every line after the first: its key, how many words follow it, and how it is read.
struct LineKind {
    const char* key;
    size_t words;
    bool (*read)(const Words& args, Replay& out, Seen& seen, std::string* why);
};
constexpr LineKind kLineKinds[] = {
    {"flow", 1, ReadFlow},
    {"seed", 1, ReadSeed},
    {"level", 1, ReadLevel},
    {"scene", 1, ReadScene},
    {"hero", 1, ReadHero},
    {"screen", 1, ReadScreen},
    {"max-game-seconds", 1, ReadMaxGameSeconds},
    {"pointer", 4, ReadPointer},
    {"end", 2, ReadEnd},
};

// Reads one line after the first into `out`; false with what is wrong in `why`.
bool ReadLine(const std::string& line, Replay& out, Seen& seen, std::string* why) {
    // With end required and nothing allowed after it, a file cut off before its end line cannot
    // pass as complete.
    if (seen.end) return Fail(why, "nothing may follow the end line");
    std::istringstream words(line);
    std::string key;
    words >> key;
    Words args;
    for (std::string w; words >> w;) args.push_back(w);
    for (const LineKind& kind : kLineKinds)
        if (key == kind.key && args.size() == kind.words) return kind.read(args, out, seen, why);
    return Fail(why, "unknown line \"" + line + "\"");
}

// What a recording read to its end must hold together; false with what is wrong in `why`.
bool CheckWhole(const Replay& r, std::string* why) {
    if (r.flow == Replay::Flow::Level && r.level < 0) return Fail(why, "a level run needs its level line");
    // This has to wait for the end line, because the pointer lines come before the frame count
    // they are compared with.
    if (!r.pointer.empty() && r.pointer.back().frame > r.frames)
        return Fail(why, "a pointer line comes after the end frame");
    return true;
}
}  // namespace

bool Replay::Save(const std::string& path, std::string* error) const {
    std::ostringstream o;
    o << kMagic << "\n";
    o << "flow " << FlowName(flow) << "\n";
    o << "seed " << seed << "\n";
    // A level of -1 and empty names are left out; Load starts from a default Replay, so they come
    // back as the same values.
    if (level >= 0) o << "level " << level << "\n";
    if (!scene.empty()) o << "scene " << scene << "\n";
    if (!hero.empty()) o << "hero " << hero << "\n";
    o << "screen " << screenWidth << "x" << screenHeight << "\n";
    char seconds[40];
    // A double needs 17 significant digits to read back exactly, against 9 for a float.
    std::snprintf(seconds, sizeof seconds, "%.17g", maxGameSeconds);
    o << "max-game-seconds " << seconds << "\n";
    for (const PointerChange& p : pointer)
        o << "pointer " << p.frame << " " << Float(p.sample.position.x) << " " << Float(p.sample.position.y)
          << " " << (p.sample.held ? "held" : "free") << "\n";
    // Sixteen digits and the terminating zero. A hash of 255 is written as 00000000000000ff.
    char hash[17];
    std::snprintf(hash, sizeof hash, "%016llx", static_cast<unsigned long long>(stateHash));
    o << "end " << frames << " " << hash << "\n";

    // The temporary file sits beside the target, so the rename stays within one folder and
    // replaces an earlier recording in one step.
    const std::string temp = path + ".part";
    {
        std::ofstream f(temp, std::ios::binary | std::ios::trunc);
        f << o.str();
        // Buffered data may fail only when it is pushed out, so the flush must come before the
        // stream is tested. A failed open shows up in the same test, as the stream stays failed.
        f.flush();
        if (!f) {
            std::error_code ec;
            std::filesystem::remove(temp, ec);
            *error = "lanesiege: --record " + path + ": cannot be written: " + std::strerror(errno);
            return false;
        }
    }
    std::error_code ec;
    // The block above has closed the file by now; some platforms refuse to rename an open one.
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
    // ReadPointer appends, so entries left from an earlier use would mix with the new ones. A
    // later error leaves out partly filled.
    out = Replay{};
    int lineNumber = 0;
    std::string why;
    // Captures by reference, so the message uses lineNumber and why as they are at the moment of
    // the call.
    auto bad = [&] {
        *error = "lanesiege: --replay " + path + ":" + std::to_string(lineNumber) + ": " + why;
        return false;
    };
    Seen seen;
    std::string line;
    while (std::getline(f, line)) {
        ++lineNumber;
        if (lineNumber == 1) {
            if (line == kMagic) continue;
            why = "not a Lane Siege recording (the first line should be \"" + std::string(kMagic) + "\")";
            return bad();
        }
        // Skipped before ReadLine, so blank lines are allowed even after the end line.
        if (line.empty()) continue;
        if (!ReadLine(line, out, seen, &why)) return bad();
    }
    // With no line read the loop body never ran, so the first-line test could not report this.
    if (lineNumber == 0) {
        why = "the file is empty";
        return bad();
    }
    if (!seen.flow || !seen.seed || !seen.end) {
        ++lineNumber;
        why = std::string("the recording lacks its ") +
              (!seen.flow   ? "flow"
               : !seen.seed ? "seed"
                            : "end") +
              " line";
        return bad();
    }
    if (!CheckWhole(out, &why)) return bad();
    return true;
}
