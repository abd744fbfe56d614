#include "engine/render/TextLayout.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Font.h"

namespace engine::internal {

std::vector<char32_t> DecodeUtf8(std::string_view text) {
    std::vector<char32_t> out;
    out.reserve(text.size());
    DecodeUtf8(text, out);
    return out;
}

void DecodeUtf8(std::string_view text, std::vector<char32_t>& out) {
    size_t i = 0;
    while (i < text.size()) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        int extra = c < 0x80 ? 0 : (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : -1;
        char32_t cp = extra == 0 ? c : extra == 1 ? (c & 0x1F) : extra == 2 ? (c & 0x0F) : (c & 0x07);
        bool ok = extra >= 0 && i + static_cast<size_t>(extra) < text.size();
        for (int k = 1; ok && k <= extra; ++k) {
            unsigned char cc = static_cast<unsigned char>(text[i + k]);
            ok = (cc & 0xC0) == 0x80;
            cp = (cp << 6) | (cc & 0x3F);
        }
        if (!ok) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        out.push_back(cp);
        i += static_cast<size_t>(extra) + 1;
    }
}

namespace {

struct Char {
    char32_t cp;
    glm::vec4 color;
};

struct Line {
    size_t begin, end;  // characters [begin, end) drawn on this line
    float width;        // pixels, trailing spaces left out
};

bool IsSpace(char32_t c) { return c == U' ' || c == U'\t'; }

// One thread lays out at a time (the interface's), so these lists are shared and keep their storage.
struct Scratch {
    std::vector<char32_t> decoded;
    std::vector<Char> chars;
    std::vector<Line> lines;
};
thread_local Scratch scratch;

void Flatten(const std::vector<RichTextRun>& runs, std::vector<Char>& chars) {
    chars.clear();
    for (const RichTextRun& run : runs) {
        scratch.decoded.clear();
        DecodeUtf8(run.text, scratch.decoded);
        for (char32_t cp : scratch.decoded)
            chars.push_back({cp == U'\t' ? U' ' : cp, {run.color.r, run.color.g, run.color.b, run.color.a}});
    }
}

float Advance(Font& font, int px, const std::vector<Char>& chars, size_t i, size_t lineBegin) {
    const auto& g = font.GetGlyph(px, chars[i].cp);
    float kern = i > lineBegin ? font.Kerning(px, font.GetGlyph(px, chars[i - 1].cp).index, g.index) : 0.0f;
    return g.advance + kern;
}

float Width(Font& font, int px, const std::vector<Char>& chars, size_t begin, size_t end) {
    while (end > begin && IsSpace(chars[end - 1].cp)) --end;
    float w = 0.0f;
    for (size_t i = begin; i < end; ++i) w += Advance(font, px, chars, i, begin);
    return w;
}

void BreakLines(Font& font, int px, const std::vector<Char>& chars, float maxWidth,
                std::vector<Line>& lines) {
    lines.clear();
    size_t begin = 0;
    float x = 0.0f;
    size_t lastBreak = 0;  // index just after the last space on this line, 0 for none
    for (size_t i = 0; i < chars.size(); ++i) {
        if (chars[i].cp == U'\n') {
            lines.push_back({begin, i, Width(font, px, chars, begin, i)});
            begin = i + 1;
            x = 0.0f;
            lastBreak = 0;
            continue;
        }
        float adv = Advance(font, px, chars, i, begin);
        if (maxWidth > 0.0f && !IsSpace(chars[i].cp) && i > begin && x + adv > maxWidth) {
            size_t cut = lastBreak > begin ? lastBreak : i;
            lines.push_back({begin, cut, Width(font, px, chars, begin, cut)});
            begin = cut;
            lastBreak = 0;
            x = 0.0f;
            for (size_t k = begin; k < i; ++k) x += Advance(font, px, chars, k, begin);
            adv = Advance(font, px, chars, i, begin);
        }
        x += adv;
        if (IsSpace(chars[i].cp)) lastBreak = i + 1;
    }
    lines.push_back({begin, chars.size(), Width(font, px, chars, begin, chars.size())});
}

}  // namespace

TextLayoutResult LayoutText(Font& font, const std::vector<RichTextRun>& runs, glm::vec2 rectMin,
                            glm::vec2 rectSize, const TextStyle& style, float pixelsPerUnit) {
    TextLayoutResult result;
    LayoutText(font, runs, rectMin, rectSize, style, pixelsPerUnit, result);
    return result;
}

void LayoutText(Font& font, const std::vector<RichTextRun>& runs, glm::vec2 rectMin, glm::vec2 rectSize,
                const TextStyle& style, float pixelsPerUnit, TextLayoutResult& result) {
    result.quads.clear();
    float ppu = pixelsPerUnit > 0.0f ? pixelsPerUnit : 1.0f;
    int px = Font::PixelSizeFor(style.fontSize * ppu);
    // Glyphs come from the atlas at a whole pixel size; scale them to the exact requested size.
    float unit = std::max(style.fontSize, 1e-6f) / static_cast<float>(px);  // caller units per atlas pixel
    result.atlas = font.Atlas(px);

    std::vector<Char>& chars = scratch.chars;
    Flatten(runs, chars);
    float maxWidthPx = style.wrap ? std::max(rectSize.x, 0.0f) / unit : 0.0f;
    if (style.wrap && maxWidthPx <= 0.0f) maxWidthPx = 1e-3f;
    // Breaking lines visits every glyph, so the atlas is complete and its texture coordinates final.
    std::vector<Line>& lines = scratch.lines;
    BreakLines(font, px, chars, maxWidthPx, lines);

    auto m = font.GetMetrics(px);
    float lineHeight = (m.ascent - m.descent + m.lineGap) * style.lineSpacing;
    float blockHeight = (m.ascent - m.descent) + lineHeight * static_cast<float>(lines.size() - 1);
    int column = static_cast<int>(style.alignment) % 3, row = static_cast<int>(style.alignment) / 3;

    float widest = 0.0f;
    for (const Line& l : lines) widest = std::max(widest, l.width);
    result.size = {widest * unit, blockHeight * unit};
    result.lineCount = static_cast<int>(lines.size());

    float rectTop = rectMin.y + rectSize.y;
    float top = row == 0   ? rectTop
                : row == 1 ? rectMin.y + (rectSize.y + blockHeight * unit) * 0.5f
                           : rectMin.y + blockHeight * unit;
    float baseline = top - m.ascent * unit;
    for (const Line& line : lines) {
        float x = column == 0   ? rectMin.x
                  : column == 1 ? rectMin.x + (rectSize.x - line.width * unit) * 0.5f
                                : rectMin.x + rectSize.x - line.width * unit;
        for (size_t i = line.begin; i < line.end; ++i) {
            const auto& g = font.GetGlyph(px, chars[i].cp);
            if (i > line.begin)
                x += font.Kerning(px, font.GetGlyph(px, chars[i - 1].cp).index, g.index) * unit;
            if (g.boxMax.x > g.boxMin.x) {
                TextGlyphQuad q;
                q.min = {x + g.boxMin.x * unit, baseline + g.boxMin.y * unit};
                q.max = {x + g.boxMax.x * unit, baseline + g.boxMax.y * unit};
                q.uvMin = g.uvMin;
                q.uvMax = g.uvMax;
                q.color = chars[i].color;
                result.quads.push_back(q);
            }
            x += g.advance * unit;
        }
        baseline -= lineHeight * unit;
    }
}

glm::vec2 MeasureText(Font& font, const std::vector<RichTextRun>& runs, const TextStyle& style,
                      float pixelsPerUnit) {
    TextStyle unwrapped = style;
    unwrapped.wrap = false;
    return LayoutText(font, runs, {0, 0}, {0, 0}, unwrapped, pixelsPerUnit).size;
}

}  // namespace engine::internal
