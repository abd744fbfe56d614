#pragma once
#include <cstdio>
#include <string>
#include <string_view>

#include "engine/core/Log.h"

namespace engine {

// How a log line reads on a terminal. The logged text keeps the toolkit's colour markup
// ("<color=#RRGGBB>" or "<color=#RRGGBBAA>" ... "</color>", nested); the terminal shows it as colours
// when it can, and leaves the tags out when it cannot. A tag whose colour does not read is left out
// uncoloured; a "</color>" with nothing open stays as text.
class TerminalLog {
public:
    // "[level] text" with the markup rendered as 24-bit colour escapes (colour) or stripped.
    static std::string Format(LogLevel level, std::string_view text, bool colour);
    // Whether a stream shows colours: a terminal, NO_COLOR unset, TERM set and not "dumb".
    static bool ShowsColour(std::FILE* stream);
};

}  // namespace engine
