#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

struct RichTextRun {
    std::string text;
    Color color;
    bool operator==(const RichTextRun&) const = default;
};

// Splits text on <color=#RRGGBB>, <color=#RRGGBBAA> or <color=name> ... </color> tags, which nest.
// Text outside any tag takes baseColor; a tag's colour replaces red, green and blue and multiplies
// the alpha by baseColor's. <b>, <i> and their closing tags are dropped. Anything that is not a
// well-formed tag, and a </color> with nothing open, stays as literal text. Empty runs are left out;
// neighbouring runs of the same colour are joined.
std::vector<RichTextRun> ParseRichText(std::string_view text, Color baseColor = Color::white());
// The same into runs, reusing the room of the runs already there: a label redone every frame allocates
// nothing once its runs have grown.
void ParseRichText(std::string_view text, Color baseColor, std::vector<RichTextRun>& runs);

// The text without its tags, as ParseRichText would show it.
std::string StripRichText(std::string_view text);

}  // namespace engine
