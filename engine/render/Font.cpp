#include "engine/render/Font.h"

#include <stb/stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <unordered_map>

#include "engine/core/Log.h"

namespace engine::internal {

namespace {
constexpr int kPadding = 1;
constexpr size_t kMaxSizes = 64;
}  // namespace

struct Font::SizeAtlas {
    int pixelSize = 0;
    float scale = 0.0f;
    std::shared_ptr<Texture2D> texture;
    std::unordered_map<char32_t, Glyph> glyphs;
    // Shelf packing: glyphs fill rows left to right; rows stack from the bottom.
    int penX = kPadding, rowY = kPadding, rowHeight = 0;
    std::uint64_t lastUse = 0;
};

struct Font::Impl {
    std::vector<unsigned char> data;
    stbtt_fontinfo info{};
    std::map<int, SizeAtlas> atlases;
    std::uint64_t clock = 0;
};

Font::Font() : impl_(std::make_unique<Impl>()) {}
Font::~Font() = default;

std::shared_ptr<Font> Font::Load(const std::string& path, std::string* error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (error) *error = "cannot open font '" + path + "'";
        return nullptr;
    }
    std::shared_ptr<Font> font(new Font());
    font->impl_->data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    const unsigned char* bytes = font->impl_->data.data();
    int offset = font->impl_->data.empty() ? -1 : stbtt_GetFontOffsetForIndex(bytes, 0);
    if (offset < 0 || !stbtt_InitFont(&font->impl_->info, bytes, offset)) {
        if (error) *error = "'" + path + "' is not a TrueType font";
        return nullptr;
    }
    return font;
}

Font* Font::Default() {
    static std::shared_ptr<Font> font = [] {
        std::string error;
        auto f = Load(LANESIEGE_FONT_FILE, &error);
        if (!f) Log::Error("Font: " + error);
        return f;
    }();
    return font.get();
}

Font* Font::Bold() {
    static std::shared_ptr<Font> font = [] {
        std::string error;
        auto f = Load(LANESIEGE_BOLD_FONT_FILE, &error);
        if (!f) Log::Error("Font: " + error);
        return f;
    }();
    return font ? font.get() : Default();
}

int Font::PixelSizeFor(float size) {
    if (!(size > 0.0f)) return 1;
    return std::clamp(static_cast<int>(std::lround(size)), 1, 512);
}

Font::SizeAtlas& Font::AtlasFor(int pixelSize) {
    auto& atlases = impl_->atlases;
    auto it = atlases.find(pixelSize);
    if (it == atlases.end()) {
        if (atlases.size() >= kMaxSizes) {
            auto oldest = std::min_element(atlases.begin(), atlases.end(), [](const auto& a, const auto& b) {
                return a.second.lastUse < b.second.lastUse;
            });
            atlases.erase(oldest);
        }
        SizeAtlas a;
        a.pixelSize = pixelSize;
        a.scale = stbtt_ScaleForMappingEmToPixels(&impl_->info, static_cast<float>(pixelSize));
        int side = 64;
        while (side < pixelSize * 12 && side < 4096) side *= 2;
        a.texture = std::make_shared<Texture2D>(side, side, Texture2D::Pixel{255, 255, 255, 0});
        a.texture->name = "font atlas " + std::to_string(pixelSize);
        it = atlases.emplace(pixelSize, std::move(a)).first;
    }
    it->second.lastUse = ++impl_->clock;
    return it->second;
}

Font::Metrics Font::GetMetrics(int pixelSize) const {
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&impl_->info, &ascent, &descent, &gap);
    float scale = stbtt_ScaleForMappingEmToPixels(&impl_->info, static_cast<float>(pixelSize));
    return {static_cast<float>(ascent) * scale, static_cast<float>(descent) * scale,
            static_cast<float>(gap) * scale};
}

float Font::Kerning(int pixelSize, int glyphA, int glyphB) const {
    if (!glyphA || !glyphB) return 0.0f;
    float scale = stbtt_ScaleForMappingEmToPixels(&impl_->info, static_cast<float>(pixelSize));
    return static_cast<float>(stbtt_GetGlyphKernAdvance(&impl_->info, glyphA, glyphB)) * scale;
}

std::shared_ptr<Texture2D> Font::Atlas(int pixelSize) { return AtlasFor(pixelSize).texture; }

const Font::Glyph& Font::GetGlyph(int pixelSize, char32_t codepoint) {
    SizeAtlas& a = AtlasFor(pixelSize);
    auto found = a.glyphs.find(codepoint);
    if (found != a.glyphs.end()) return found->second;

    Glyph g;
    g.index = stbtt_FindGlyphIndex(&impl_->info, static_cast<int>(codepoint));
    int advance = 0, bearing = 0;
    stbtt_GetGlyphHMetrics(&impl_->info, g.index, &advance, &bearing);
    g.advance = static_cast<float>(advance) * a.scale;
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    stbtt_GetGlyphBitmapBox(&impl_->info, g.index, a.scale, a.scale, &x0, &y0, &x1, &y1);
    int w = x1 - x0, h = y1 - y0;
    if (w > 0 && h > 0 && !stbtt_IsGlyphEmpty(&impl_->info, g.index)) {
        Texture2D& tex = *a.texture;
        if (a.penX + w + kPadding > tex.width()) {
            a.rowY += a.rowHeight + kPadding;
            a.penX = kPadding;
            a.rowHeight = 0;
        }
        if (w + 2 * kPadding > tex.width()) w = tex.width() - 2 * kPadding;
        while (a.rowY + h + kPadding > tex.height()) {
            // Grow upwards; existing glyphs keep their pixels, their v coordinates are rescaled.
            int oldH = tex.height();
            std::vector<Texture2D::Pixel> pixels = tex.GetPixels();
            pixels.resize(static_cast<size_t>(tex.width()) * oldH * 2, Texture2D::Pixel{255, 255, 255, 0});
            int width = tex.width();
            tex.Resize(width, oldH * 2);
            tex.SetPixels(std::move(pixels));
            for (auto& [cp, other] : a.glyphs) {
                other.uvMin.y *= 0.5f;
                other.uvMax.y *= 0.5f;
            }
        }
        std::vector<unsigned char> bitmap(static_cast<size_t>(w) * h);
        stbtt_MakeGlyphBitmap(&impl_->info, bitmap.data(), w, h, w, a.scale, a.scale, g.index);
        // The bitmap's first row is the glyph's top; the atlas is bottom-up.
        for (int row = 0; row < h; ++row)
            for (int col = 0; col < w; ++col)
                tex.SetPixel(a.penX + col, a.rowY + (h - 1 - row),
                             {255, 255, 255, bitmap[static_cast<size_t>(row) * w + col]});
        tex.Apply();
        float tw = static_cast<float>(tex.width()), th = static_cast<float>(tex.height());
        g.boxMin = {static_cast<float>(x0), static_cast<float>(-y1)};
        g.boxMax = {static_cast<float>(x0 + w), static_cast<float>(-y0)};
        g.uvMin = {static_cast<float>(a.penX) / tw, static_cast<float>(a.rowY) / th};
        g.uvMax = {static_cast<float>(a.penX + w) / tw, static_cast<float>(a.rowY + h) / th};
        a.penX += w + kPadding;
        a.rowHeight = std::max(a.rowHeight, h);
    }
    return a.glyphs.emplace(codepoint, g).first->second;
}

}  // namespace engine::internal
