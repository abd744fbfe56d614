#pragma once
#include <glm/vec4.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct RichTextRun {
    std::string text;
    glm::vec4 color;
    bool operator==(const RichTextRun&) const = default;
};

// Splits text on <color=#RRGGBB>, <color=#RRGGBBAA> or <color=name> ... </color> tags, which nest.
// Text outside any tag takes baseColor; a tag's colour replaces red, green and blue and multiplies
// the alpha by baseColor's. <b>, <i> and their closing tags are dropped. Anything that is not a
// well-formed tag, and a </color> with nothing open, stays as literal text. Empty runs are left out;
// neighbouring runs of the same colour are joined.
std::vector<RichTextRun> ParseRichText(std::string_view text, glm::vec4 baseColor = glm::vec4(1.0f));

// The text without its tags, as ParseRichText would show it.
std::string StripRichText(std::string_view text);

}  // namespace engine
