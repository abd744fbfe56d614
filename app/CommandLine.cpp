/*
 * Turns argv into a checked CommandLine or a single error line. A Parser built around the caller's
 * CommandLine registers the flags with CLI11: switches and plain strings are bound straight to its
 * fields, while numbers and the screen size land in text members. Validators check that text
 * during parsing, then Convert writes the numbers into the fields, and CheckCombinations rejects
 * pairs of values that flag exclusions cannot express. The order matters: Convert depends on the
 * validators having passed, and CheckCombinations on Convert having run. Parse catches CLI11's
 * parse errors and rewords them.
 */
#include "app/CommandLine.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string_view>

namespace {
std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

// True when the whole text is one number that fits T. from_chars accepts no leading space or plus
// sign and ignores the locale. For "12x" it stops at the x, so the result is false although out
// already holds 12; use out only after a true result.
template <class T>
bool ParseWhole(std::string_view text, T& out) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    // Both tests are needed: ec catches empty text and overflow, the end check catches trailing
    // characters.
    return ec == std::errc() && end == text.data() + text.size();
}

// Validators see the text before conversion, so every message can quote what was given.
CLI::Validator WholeNumber(long long lo, long long hi, const std::string& what) {
    // The lambda copies lo, hi and what, because CLI11 calls it during parsing, after this
    // function has returned.
    return CLI::Validator(
        [=](std::string& text) -> std::string {
            // Reading into a long long lets a value too big for the target field, such as
            // 4294967296 for the seed, fail the range test with the usual message.
            long long v = 0;
            if (ParseWhole(text, v) && v >= lo && v <= hi) return {};
            return "needs " + what + " from " + std::to_string(lo) + " to " + std::to_string(hi) + ", got " +
                   Quoted(text);
        },
        "");
}

// Accepts what strtod reads, so with a max of 86400 both 0.5 and 1e3 pass, while 0, -1, inf, nan
// and 86401 fail.
CLI::Validator PositiveSeconds(double max) {
    return CLI::Validator(
        [=](std::string& text) -> std::string {
            char* end = nullptr;
            double v = std::strtod(text.c_str(), &end);
            // On empty text strtod leaves end at the start, which is also start plus size, so
            // emptiness has to be tested separately.
            bool whole = !text.empty() && end == text.c_str() + text.size();
            if (whole && std::isfinite(v) && v > 0 && v <= max) return {};
            return "needs a number of seconds above 0 and at most " +
                   std::to_string(static_cast<long long>(max)) + ", got " + Quoted(text);
        },
        "");
}

// The given text is lowered before the comparison but the names are not, so a name passed here
// with a capital letter could not match.
CLI::Validator OneOf(std::vector<std::string> names) {
    return CLI::Validator(
        [=](std::string& text) -> std::string {
            std::string lower = text;
            // tolower needs a value in the unsigned char range; passing a negative char from a
            // non-ASCII byte would be undefined behaviour.
            std::transform(lower.begin(), lower.end(), lower.begin(),
                           [](unsigned char c) { return std::tolower(c); });
            if (std::find(names.begin(), names.end(), lower) != names.end()) {
                // Writing through the reference changes the value CLI11 stores: --hero Robin
                // arrives in CommandLine as "robin", so later code can compare exactly. The error
                // path leaves text as typed, to quote it.
                text = lower;
                return {};
            }
            std::string list;
            for (const auto& n : names) list += (list.empty() ? "" : "|") + n;
            return "needs one of " + list + ", got " + Quoted(text);
        },
        "");
}

// For fields such as record and screenshot an empty string means the flag was not given, so an
// explicit empty value is refused here instead of being silently ignored.
CLI::Validator NotEmpty(const std::string& what) {
    return CLI::Validator(
        [=](std::string& text) -> std::string { return text.empty() ? "needs " + what : std::string(); }, "");
}

// Uses the same test as the scene line of a recording, so both accept the same names.
CLI::Validator SceneName() {
    return CLI::Validator(
        [](std::string& text) -> std::string {
            if (CommandLine::IsSceneName(text)) return {};
            return "needs a scene name under assets/scenes/ such as gallery/economy, got " + Quoted(text);
        },
        "");
}

CLI::Validator ScreenSize() {
    return CLI::Validator(
        [](std::string& text) -> std::string {
            size_t x = text.find('x');
            int w = 0, h = 0;
            // For "1080x1920" x is 4, giving w = 1080 and h = 1920. The split is at the first
            // lower-case x, so "1080x1920x2" fails because "1920x2" is not a whole number. The
            // npos test must come first: without it x + 1 would wrap to 0 and "1080" would be read
            // as both sides.
            if (x != std::string::npos && ParseWhole(std::string_view(text).substr(0, x), w) &&
                ParseWhole(std::string_view(text).substr(x + 1), h) && w >= 16 && h >= 16 && w <= 16384 &&
                h <= 16384)
                return {};
            return "needs a size like 1080x1920 (16 to 16384 each way), got " + Quoted(text);
        },
        "");
}

// CLI11 writes "--flag: message"; ours read "lanesiege: --flag message".
std::string FlagMessage(const std::string& what) {
    size_t colon = what.find(": ");
    // For "--seed: needs a whole number" the colon is at 6, and the result is "lanesiege: --seed
    // needs a whole number". Text that does not start with a flag keeps its colon and only gains
    // the prefix.
    if (colon == std::string::npos || what.rfind("--", 0) != 0) return "lanesiege: " + what;
    return "lanesiege: " + what.substr(0, colon) + " " + what.substr(colon + 2);
}

// Cuts at the first colon, which leaves the flag name that CLI11 puts in front of its message.
std::string FlagOf(const std::string& what) {
    size_t colon = what.find(':');
    return colon == std::string::npos ? what : what.substr(0, colon);
}

// Takes what follows the last ": ", where CLI11 lists the arguments it did not expect.
std::string ExtraArgument(const std::string& what) {
    size_t colon = what.rfind(": ");
    return colon == std::string::npos ? what : what.substr(colon + 2);
}

// Ties one CLI::App to one CommandLine for one parse. The app keeps references to that CommandLine
// and to the text members below, so both must stay alive and in place while it parses.
struct Parser {
    CLI::App app{"Lane Siege: a lane battle. Drag to steer your hero; win by destroying the red castle.",
                 "lanesiege"};
    // Numbers stay text until Convert. Their validators refuse empty text, so an empty string here
    // reliably means the flag was not given and the default in CommandLine stands.
    std::string seedText, levelText, levelsText, framesText, atFrameText, secondsText, screenText;

    // Kept for the flags that exclude or need them.
    CLI::Option *autoplay = nullptr, *seed = nullptr, *level = nullptr, *levels = nullptr, *scene = nullptr,
                *hero = nullptr, *frames = nullptr, *seconds = nullptr, *screen = nullptr, *shot = nullptr;

    // The groups add their flags in the order --help lists them.
    explicit Parser(CommandLine& cl) {
        app.set_help_flag("-h,--help", "list the flags");
        app.get_formatter()->column_width(34);
        // The order also matters for the Option pointers: AddPlaceFlags and AddRecordFlags set or
        // use pointers filled before them, and --replay needs nine of them. A pointer used before
        // its flag is added would still be null.
        AddRunFlags(cl);
        AddPlaceFlags(cl);
        AddRecordFlags(cl);
        app.footer(
            "In the window: drag to steer, F12 saves a screenshot into the data folder, Escape quits.\n"
            "A bad flag prints one line naming it and exits with code 2.");
    }

    // What runs and how: the window, the player, the seed, the level or scene, and how long.
    void AddRunFlags(CommandLine& cl) {
        auto* headless =
            app.add_flag("--headless", cl.headless, "run without a window, as fast as the machine allows");
        app.add_flag("--offscreen", cl.offscreen, "render into an offscreen GL context (no display needed)")
            ->excludes(headless);
        autoplay =
            app.add_flag("--autoplay", cl.autoplay, "a built-in player steers the hero and taps the cards");
        // The upper bound is the largest value of the uint32_t seed field.
        seed = app.add_option("--seed", seedText, "seed of the random generator (default 1)")
                   ->type_name("S")
                   ->check(WholeNumber(0, 4294967295LL, "a whole number"));
        level =
            app.add_option("--level", levelText,
                           "play level index N (0-3 tutorials, 4-9 main levels; higher indices repeat the "
                           "main levels) instead of the saved progress; headless without --frames it is "
                           "played to its result and a match summary is printed; headless without "
                           "--data-dir it reads the saved progress but changes nothing")
                ->type_name("N")
                ->check(WholeNumber(0, CommandLine::kMaxLevelIndex, "a level index"));
        // The level pointer must be set by now. CLI11 applies an exclusion in both directions, so
        // declaring it on one of the two flags is enough.
        levels =
            app.add_option("--levels", levelsText,
                           "play from the saved progress through the level screens until N levels are won; "
                           "a lost level is retried, at most " +
                               std::to_string(CommandLine::kTriesPerLevel) +
                               " tries a level; headless it needs --autoplay")
                ->type_name("N")
                ->check(WholeNumber(1, CommandLine::kMaxLevels, "a number of levels"))
                ->excludes(level);
        scene = app.add_option("--scene", cl.scene,
                               "load the scene assets/scenes/NAME.json instead of the build's scenes")
                    ->type_name("NAME")
                    ->check(SceneName())
                    ->excludes(level)
                    ->excludes(levels);
        hero = app.add_option("--hero", cl.hero,
                              "the player's hero: robin, merlin or arthur (default: the last chosen)")
                   ->type_name("HERO")
                   ->check(OneOf({"robin", "merlin", "arthur"}));
        frames = app.add_option("--frames", framesText, "stop after N frames")
                     ->type_name("N")
                     ->check(WholeNumber(0, CommandLine::kMaxFrames, "a frame count"));
        seconds = app.add_option("--max-game-seconds", secondsText,
                                 "headless: stop a level after T game seconds (default 1800)")
                      ->type_name("T")
                      ->check(PositiveSeconds(CommandLine::kMaxGameSeconds));
    }

    // Where files come from and go, the screen, and the picture to take.
    void AddPlaceFlags(CommandLine& cl) {
        app.add_option("--data-dir", cl.dataDir, "keep progress in D instead of $XDG_DATA_HOME/lanesiege")
            ->type_name("D")
            ->check(NotEmpty("a folder"));
        app.add_option("--asset-dir", cl.assetDir,
                       "read scenes and assets from D (default: the built-in assets)")
            ->type_name("D")
            ->check(NotEmpty("a folder"));
        screen = app.add_option("--screen", screenText, "screen size in pixels (headless default 1080x1920)")
                     ->type_name("WxH")
                     ->check(ScreenSize());
        shot = app.add_option("--screenshot", cl.screenshot, "save a PNG of the frame given by --at-frame")
                   ->type_name("FILE")
                   ->check(NotEmpty("a file name"));
        // needs works one way: --at-frame without --screenshot is an error, while --screenshot
        // without --at-frame is left to CheckCombinations.
        app.add_option("--at-frame", atFrameText,
                       "the frame for --screenshot (headless default: the last frame; of play with --level)")
            ->type_name("N")
            ->check(WholeNumber(1, CommandLine::kMaxFrames, "a frame number"))
            ->needs(shot);
    }

    // What the run prints and records, and playing a recording back.
    void AddRecordFlags(CommandLine& cl) {
        app.add_flag("--state-hash", cl.stateHash,
                     "print a hash of the simulation state every game second and when the run ends");
        app.add_option("--record", cl.record,
                       "when the run ends, write its seed, level and every pointer change with its frame to "
                       "FILE; the run keeps the fixed frame step, in a window too")
            ->type_name("FILE")
            ->check(NotEmpty("a file name"))
            ->excludes(levels);
        // The recording supplies these values itself, and RunSession::Prepare overwrites the
        // matching fields, so a value given beside --replay would have no effect. Flags that do
        // not change the recorded start, such as --state-hash, stay allowed.
        app.add_option("--replay", cl.replay,
                       "play back a recording made with --record, headless or in the window; fails when the "
                       "run does not end in the recorded state")
            ->type_name("FILE")
            ->check(NotEmpty("a file name"))
            ->excludes(level)
            ->excludes(levels)
            ->excludes(scene)
            ->excludes(autoplay)
            ->excludes(seed)
            ->excludes(hero)
            ->excludes(frames)
            ->excludes(seconds)
            ->excludes(screen);
        app.add_option("--log-level", cl.logLevel,
                       "lowest level of log lines on the terminal: error, warning, info or debug (info "
                       "with the routine lines of units, spawns, bakes and card deals)")
            ->type_name("LEVEL")
            ->check(OneOf({"error", "warning", "info", "debug"}));
    }

    // Ignores the results of ParseWhole because the validators have already looked at the same
    // text. A new numeric flag needs a text member, a validator and a line here.
    void Convert(CommandLine& cl) const {
        if (!seedText.empty()) {
            ParseWhole(seedText, cl.seed);
            // The seed's default of 1 is also a value a user can give, so this separate flag tells
            // the two cases apart.
            cl.seedGiven = true;
        }
        if (!levelText.empty()) ParseWhole(levelText, cl.level);
        if (!levelsText.empty()) ParseWhole(levelsText, cl.levels);
        if (!framesText.empty()) ParseWhole(framesText, cl.frames);
        if (!atFrameText.empty()) ParseWhole(atFrameText, cl.atFrame);
        if (!secondsText.empty()) cl.maxGameSeconds = std::strtod(secondsText.c_str(), nullptr);
        if (!screenText.empty()) {
            // No npos test is needed, as ScreenSize accepted the text and so found an x in it.
            size_t x = screenText.find('x');
            ParseWhole(std::string_view(screenText).substr(0, x), cl.screenWidth);
            ParseWhole(std::string_view(screenText).substr(x + 1), cl.screenHeight);
            cl.screenGiven = true;
        }
    }
};

// Combinations whose picture or level would never come.
bool CheckCombinations(const CommandLine& cl, std::string* error) {
    // --frames 60 with --at-frame 100 is refused, while --at-frame 60 passes since the last frame
    // may be the one saved. An --at-frame that was not given is -1 and so cannot trip the test.
    if (!cl.screenshot.empty() && cl.frames >= 0 && cl.atFrame > cl.frames) {
        *error = "lanesiege: --at-frame " + std::to_string(cl.atFrame) +
                 " comes after the last frame (--frames " + std::to_string(cl.frames) +
                 "), so the screenshot would never be taken";
        return false;
    }
    if (cl.levels > 0 && cl.headless && !cl.autoplay) {
        *error = "lanesiege: --levels in a headless run needs --autoplay: nobody else taps the screens";
        return false;
    }
    // Without a window the frame may be left out, because the last one is the default; a window
    // has no last frame known in advance. Here a negative value means the flag was not given.
    if (!cl.screenshot.empty() && !cl.headless && cl.frames < 0 && cl.atFrame < 0 && cl.levels < 0) {
        *error = "lanesiege: --screenshot in a window needs --at-frame or --frames to say which frame";
        return false;
    }
    return true;
}
}  // namespace

bool CommandLine::IsSceneName(const std::string& text) {
    // The empty test guards front() and back(), which are undefined on an empty string.
    // "gallery/economy" passes; "/a", "a/", "a//b" and "../a" fail.
    bool ok = !text.empty() && text.front() != '/' && text.back() != '/' &&
              text.find("//") == std::string::npos && text.find("..") == std::string::npos;
    // A dot is not among the accepted characters, so a name with its extension, such as
    // "economy.json", is refused too.
    for (unsigned char c : text) ok = ok && (std::isalnum(c) || c == '_' || c == '-' || c == '/');
    return ok;
}

// The help text comes from the same Parser that Parse uses, so the two cannot drift apart. The
// CommandLine is a throwaway target for the bindings.
std::string CommandLine::Usage() {
    CommandLine cl;
    Parser p(cl);
    return p.app.help();
}

// Bound fields are written while parsing, so after a false result out may be partly filled and
// should not be used.
bool CommandLine::Parse(int argc, char** argv, CommandLine& out, std::string* error) {
    Parser p(out);
    try {
        // CLI11 reports by exception. The specific types, help included, derive from ParseError,
        // so that handler has to come last; it also covers flags that exclude or need each other.
        p.app.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        // Help counts as success but skips Convert and CheckCombinations, so the caller must look
        // at help before using the numeric fields.
        out.help = true;
        return true;
    } catch (const CLI::ExtrasError& e) {
        *error = "lanesiege: unknown flag " + Quoted(ExtraArgument(e.what())) + " (see --help)";
        return false;
    } catch (const CLI::ArgumentMismatch& e) {
        *error = "lanesiege: " + FlagOf(e.what()) + " needs a value (see --help)";
        return false;
    } catch (const CLI::ValidationError& e) {
        *error = FlagMessage(e.what());
        return false;
    } catch (const CLI::ParseError& e) {
        *error = "lanesiege: " + std::string(e.what()) + " (see --help)";
        return false;
    }
    p.Convert(out);
    return CheckCombinations(out, error);
}
