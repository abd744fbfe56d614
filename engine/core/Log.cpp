#include "engine/core/Log.h"

#include <cstdio>
#include <map>

#include "engine/core/TerminalLog.h"

namespace engine {
namespace {
struct LogState {
    std::map<int, Log::Sink> sinks;
    int nextToken = 1;
    bool terminal = true;
    LogLevel terminalMinimum = LogLevel::Info;
    bool terminalRoutine = false;
};

// Asked once per stream: whether a stream is a terminal does not change while the game runs.
bool Coloured(std::FILE* out) {
    static const bool stdoutColour = TerminalLog::ShowsColour(stdout);
    static const bool stderrColour = TerminalLog::ShowsColour(stderr);
    return out == stdout ? stdoutColour : stderrColour;
}
LogState& State() {
    static LogState state;
    return state;
}
}  // namespace

const char* LogLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    return "?";
}

void Log::Info(std::string_view text) { Write(LogLevel::Info, text); }
void Log::Routine(std::string_view text) { WriteLine(LogLevel::Info, text, true); }
void Log::Warning(std::string_view text) { Write(LogLevel::Warning, text); }
void Log::Error(std::string_view text) { Write(LogLevel::Error, text); }
void Log::Write(LogLevel level, std::string_view text) { WriteLine(level, text, false); }

bool Log::RoutineHeard() {
    const LogState& s = State();
    return !s.sinks.empty() || (s.terminal && s.terminalRoutine && s.terminalMinimum <= LogLevel::Info);
}

void Log::WriteLine(LogLevel level, std::string_view text, bool routine) {
    LogState& s = State();
    const bool toTerminal = s.terminal && level >= s.terminalMinimum && (!routine || s.terminalRoutine);
    // Unheard lines are not even copied.
    if (!toTerminal && s.sinks.empty()) return;
    std::string line(text);
    if (toTerminal) {
        std::FILE* out = level == LogLevel::Info ? stdout : stderr;
        std::fputs(TerminalLog::Format(level, line, Coloured(out)).c_str(), out);
        std::fputc('\n', out);
        if (level != LogLevel::Info) std::fflush(out);
    }
    if (s.sinks.empty()) return;
    // A sink may add or remove sinks; call a snapshot.
    auto sinks = s.sinks;
    for (auto& [token, sink] : sinks) sink(level, line);
}

int Log::AddSink(Sink sink) {
    LogState& s = State();
    int token = s.nextToken++;
    s.sinks.emplace(token, std::move(sink));
    return token;
}

void Log::RemoveSink(int token) { State().sinks.erase(token); }
void Log::SetTerminalEnabled(bool enabled) { State().terminal = enabled; }
void Log::SetTerminalMinimumLevel(LogLevel level) { State().terminalMinimum = level; }
void Log::SetTerminalShowsRoutine(bool show) { State().terminalRoutine = show; }

LogCapture::LogCapture() : terminalWasOn_(State().terminal) {
    token_ = Log::AddSink([this](LogLevel level, const std::string& text) {
        lines_.push_back({level, text});
    });
    Log::SetTerminalEnabled(false);
}

LogCapture::~LogCapture() {
    Log::RemoveSink(token_);
    Log::SetTerminalEnabled(terminalWasOn_);
}

std::vector<std::string> LogCapture::Texts(LogLevel level) const {
    std::vector<std::string> out;
    for (const Line& l : lines_)
        if (l.level == level) out.push_back(l.text);
    return out;
}

bool LogCapture::Contains(LogLevel level, std::string_view text) const { return Count(level, text) > 0; }

int LogCapture::Count(LogLevel level, std::string_view text) const {
    int n = 0;
    for (const Line& l : lines_)
        if (l.level == level && l.text == text) ++n;
    return n;
}

}  // namespace engine
