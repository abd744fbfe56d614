#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

const char* LogLevelName(LogLevel level);

// One process-wide log. Sinks receive every line; the terminal sink is on unless a test turns it off.
// The terminal shows lines from its minimum level up, routine lines only when asked, and the toolkit's
// colour markup as colours (see TerminalLog); other sinks get the text as logged.
class Log {
public:
    using Sink = std::function<void(LogLevel, const std::string&)>;

    static void Info(std::string_view text);
    // An information line of routine chatter, one per unit, spawn, bake or card deal: other sinks see an
    // ordinary information line, the terminal shows it only with SetTerminalShowsRoutine.
    static void Routine(std::string_view text);
    // Whether a routine line would reach anyone (a sink, or the terminal showing them): a line that is
    // costly to build is built only then.
    static bool RoutineHeard();
    static void Warning(std::string_view text);
    static void Error(std::string_view text);
    static void Write(LogLevel level, std::string_view text);

    static int AddSink(Sink sink);
    static void RemoveSink(int token);
    static void SetTerminalEnabled(bool enabled);
    static void SetTerminalMinimumLevel(LogLevel level);
    static void SetTerminalShowsRoutine(bool show);  // off by default

private:
    static void WriteLine(LogLevel level, std::string_view text, bool routine);
};

// Collects log lines while it lives, and keeps them off the terminal: tests assert on exact texts.
class LogCapture {
public:
    struct Line {
        LogLevel level;
        std::string text;
    };
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<Line>& Lines() const { return lines_; }
    std::vector<std::string> Texts(LogLevel level) const;
    bool Contains(LogLevel level, std::string_view text) const;
    int Count(LogLevel level, std::string_view text) const;
    void Clear() { lines_.clear(); }

private:
    std::vector<Line> lines_;
    int token_;
    bool terminalWasOn_;
};

}  // namespace engine
