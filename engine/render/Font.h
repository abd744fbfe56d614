#pragma once
#include <cstdint>
#include <glm/vec2.hpp>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Texture2D.h"

namespace engine::internal {

// A TrueType font rasterised on demand: one atlas per pixel size, each glyph added the first time it
// is asked for. Needs no GL, so text measures the same with and without a window.
class Font {
public:
    struct Glyph {
        glm::vec2 boxMin{0.0f};  // pixels from the pen on the baseline, y up
        glm::vec2 boxMax{0.0f};
        glm::vec2 uvMin{0.0f};
        glm::vec2 uvMax{0.0f};
        float advance = 0.0f;
        int index = 0;  // glyph index in the font, for kerning
    };
    struct Metrics {
        float ascent = 0.0f;   // pixels above the baseline
        float descent = 0.0f;  // pixels below it, negative
        float lineGap = 0.0f;
    };

    static std::shared_ptr<Font> Load(const std::string& path, std::string* error);
    // DejaVu Sans from LANESIEGE_FONT_FILE; nullptr (with one logged error) when it cannot be read.
    static Font* Default();
    // DejaVu Sans Bold from LANESIEGE_BOLD_FONT_FILE; the regular face (with one logged error) when it
    // cannot be read.
    static Font* Bold();
    ~Font();

    static int PixelSizeFor(float size);  // the atlas size used for a requested size
    Metrics GetMetrics(int pixelSize) const;
    const Glyph& GetGlyph(int pixelSize, char32_t codepoint);
    float Kerning(int pixelSize, int glyphA, int glyphB) const;
    // The atlas, white with the coverage in alpha; it grows and changes version as glyphs are added.
    std::shared_ptr<Texture2D> Atlas(int pixelSize);

private:
    Font();
    struct SizeAtlas;
    SizeAtlas& AtlasFor(int pixelSize);
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine::internal
