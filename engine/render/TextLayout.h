#pragma once
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <memory>
#include <vector>

#include "engine/render/RichText.h"
#include "engine/render/TextStyle.h"
#include "engine/render/Texture2D.h"

namespace engine {

namespace internal {

class Font;

struct TextGlyphQuad {
    glm::vec2 min, max;  // caller's units, y up
    glm::vec2 uvMin, uvMax;
    glm::vec4 color;
};

struct TextLayoutResult {
    std::vector<TextGlyphQuad> quads;  // glyphs with ink; fully transparent ones are included
    std::shared_ptr<Texture2D> atlas;  // all quads sample this one
    glm::vec2 size{0.0f};              // width of the widest line and height of all lines
    int lineCount = 0;
};

// Lays runs out in the rectangle [rectMin, rectMin + rectSize], y up. pixelsPerUnit says how many
// screen pixels one unit covers, so glyphs are rasterised at the size they appear.
TextLayoutResult LayoutText(Font& font, const std::vector<RichTextRun>& runs, glm::vec2 rectMin,
                            glm::vec2 rectSize, const TextStyle& style, float pixelsPerUnit = 1.0f);
// The same into `out`, whose lists keep their storage: a text drawn every frame allocates nothing.
void LayoutText(Font& font, const std::vector<RichTextRun>& runs, glm::vec2 rectMin, glm::vec2 rectSize,
                const TextStyle& style, float pixelsPerUnit, TextLayoutResult& out);

// Width of the widest line with no wrapping, and the height of those lines.
glm::vec2 MeasureText(Font& font, const std::vector<RichTextRun>& runs, const TextStyle& style,
                      float pixelsPerUnit = 1.0f);

// Decodes UTF-8; malformed bytes become U+FFFD.
std::vector<char32_t> DecodeUtf8(std::string_view text);
// The same, appended to `out`.
void DecodeUtf8(std::string_view text, std::vector<char32_t>& out);

}  // namespace internal
}  // namespace engine
