#include "engine/render/Canvas2D.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Font.h"
#include "engine/render/TextLayout.h"

namespace engine {

void Canvas2D::Reset(int screenWidth, int screenHeight) {
    width_ = std::max(screenWidth, 0);
    height_ = std::max(screenHeight, 0);
    transform_ = glm::mat4(1.0f);
    clips_.clear();
    vertices_.clear();
    indices_.clear();
    batches_.clear();
}

namespace {
glm::vec4 G(Color c) { return {c.r, c.g, c.b, c.a}; }
}  // namespace

void Canvas2D::SetTransform(const Matrix4x4& m) {
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r) transform_[c][r] = m.m[c][r];
}

void Canvas2D::PushClipRect(Rect r) {
    if (!clips_.empty()) {
        const Rect& c = clips_.back();
        float x0 = std::max(r.x, c.x), y0 = std::max(r.y, c.y);
        float x1 = std::min(r.x + r.width, c.x + c.width), y1 = std::min(r.y + r.height, c.y + c.height);
        r = {x0, y0, std::max(x1 - x0, 0.0f), std::max(y1 - y0, 0.0f)};
    }
    clips_.push_back(r);
}

void Canvas2D::PopClipRect() {
    if (!clips_.empty()) clips_.pop_back();
}

Canvas2D::Batch& Canvas2D::BatchFor(const std::shared_ptr<const Texture2D>& texture) {
    bool clipped = !clips_.empty();
    Rect clip = clipped ? clips_.back() : Rect{};
    if (!batches_.empty()) {
        Batch& b = batches_.back();
        bool sameClip = b.clipped == clipped &&
                        (!clipped || (b.clip.x == clip.x && b.clip.y == clip.y &&
                                      b.clip.width == clip.width && b.clip.height == clip.height));
        if (b.texture == texture && sameClip) return b;
    }
    batches_.push_back({texture, clipped, clip, static_cast<std::uint32_t>(indices_.size()), 0});
    return batches_.back();
}

std::uint32_t Canvas2D::AddVertex(glm::vec2 local, glm::vec2 uv, glm::vec4 color) {
    vertices_.push_back({transform_ * glm::vec4(local, 0.0f, 1.0f), uv, color});
    return static_cast<std::uint32_t>(vertices_.size() - 1);
}

void Canvas2D::DrawQuad(Rect r, Color c, std::shared_ptr<const Texture2D> texture, Rect uv) {
    if (c.a <= 0.0f || r.width == 0.0f || r.height == 0.0f) return;
    glm::vec4 color = G(c);
    Batch& b = BatchFor(texture);
    std::uint32_t a = AddVertex({r.x, r.y}, {uv.x, uv.y}, color);
    AddVertex({r.x + r.width, r.y}, {uv.x + uv.width, uv.y}, color);
    AddVertex({r.x + r.width, r.y + r.height}, {uv.x + uv.width, uv.y + uv.height}, color);
    AddVertex({r.x, r.y + r.height}, {uv.x, uv.y + uv.height}, color);
    indices_.insert(indices_.end(), {a, a + 1, a + 2, a, a + 2, a + 3});
    b.count += 6;
}

void Canvas2D::DrawFilledQuad(Rect r, Color c, FillMethod method, int origin, float amount, bool clockwise,
                              std::shared_ptr<const Texture2D> texture, Rect uv) {
    if (c.a <= 0.0f) return;
    fill_.clear();
    AppendFillTriangles(method, origin, amount, clockwise, fill_);
    if (fill_.empty()) return;
    glm::vec4 color = G(c);
    Batch& b = BatchFor(texture);
    for (Vector2 p : fill_) {
        glm::vec2 local{r.x + p.x * r.width, r.y + p.y * r.height};
        glm::vec2 t{uv.x + p.x * uv.width, uv.y + p.y * uv.height};
        indices_.push_back(AddVertex(local, t, color));
    }
    b.count += static_cast<std::uint32_t>(fill_.size());
}

void Canvas2D::DrawTriangles(const std::vector<Vector2>& points, Color c) {
    if (c.a <= 0.0f || points.size() < 3) return;
    glm::vec4 color = G(c);
    Batch& b = BatchFor(nullptr);
    size_t n = points.size() / 3 * 3;
    for (size_t i = 0; i < n; ++i)
        indices_.push_back(AddVertex({points[i].x, points[i].y}, {0.5f, 0.5f}, color));
    b.count += static_cast<std::uint32_t>(n);
}

float Canvas2D::PixelsPerUnit(Vector2 at) const {
    glm::vec2 local{at.x, at.y};
    auto project = [&](glm::vec2 p) {
        glm::vec4 s = transform_ * glm::vec4(p, 0.0f, 1.0f);
        return std::abs(s.w) > 1e-8f ? glm::vec2(s) / s.w : glm::vec2(s);
    };
    glm::vec2 o = project(local), dx = project(local + glm::vec2(1, 0)) - o,
              dy = project(local + glm::vec2(0, 1)) - o;
    float area = std::abs(dx.x * dy.y - dx.y * dy.x);
    return area > 0.0f ? std::sqrt(area) : 1.0f;
}

void Canvas2D::DrawText(Rect r, const std::vector<RichTextRun>& runs, const TextStyle& style,
                        const TextOutline* outline) {
    internal::Font* font = style.bold ? internal::Font::Bold() : internal::Font::Default();
    if (!font || runs.empty()) return;
    float ppu = PixelsPerUnit({r.x + r.width * 0.5f, r.y + r.height * 0.5f});
    internal::LayoutText(*font, runs, {r.x, r.y}, {r.width, r.height}, style, ppu, text_);
    if (outline && outline->width > 0.0f && outline->color.a > 0.0f) {
        const float d = outline->width, k = outline->width * 0.7071f;
        const glm::vec2 around[] = {{d, 0}, {-d, 0}, {0, d}, {0, -d}, {k, k}, {-k, k}, {k, -k}, {-k, -k}};
        for (glm::vec2 o : around) AddGlyphs(o, &outline->color);
    }
    AddGlyphs({0.0f, 0.0f}, nullptr);
}

// The laid-out glyphs moved by offset, in their own colours or in tint (as transparent as each glyph).
void Canvas2D::AddGlyphs(glm::vec2 offset, const Color* tint) {
    const std::shared_ptr<const Texture2D> atlas = text_.atlas;
    for (const internal::TextGlyphQuad& q : text_.quads) {
        const glm::vec4 color = tint ? glm::vec4(tint->r, tint->g, tint->b, tint->a * q.color.a) : q.color;
        if (color.a <= 0.0f) continue;
        const glm::vec2 lo = q.min + offset, hi = q.max + offset;
        Batch& b = BatchFor(atlas);
        std::uint32_t a = AddVertex(lo, q.uvMin, color);
        AddVertex({hi.x, lo.y}, {q.uvMax.x, q.uvMin.y}, color);
        AddVertex(hi, q.uvMax, color);
        AddVertex({lo.x, hi.y}, {q.uvMin.x, q.uvMax.y}, color);
        indices_.insert(indices_.end(), {a, a + 1, a + 2, a, a + 2, a + 3});
        b.count += 6;
    }
}

void Canvas2D::DrawText(Rect r, std::string_view text, Color color, const TextStyle& style, bool richText) {
    if (richText)
        DrawText(r, ParseRichText(text, color), style);
    else
        DrawText(r, std::vector<RichTextRun>{{std::string(text), color}}, style);
}

Vector2 Canvas2D::MeasureText(std::string_view text, const TextStyle& style, float wrapWidth, bool richText) {
    internal::Font* font = style.bold ? internal::Font::Bold() : internal::Font::Default();
    if (!font) return {0.0f, 0.0f};
    std::vector<RichTextRun> runs =
        richText ? ParseRichText(text) : std::vector<RichTextRun>{{std::string(text), Color::white()}};
    TextStyle s = style;
    s.wrap = style.wrap && wrapWidth > 0.0f;
    glm::vec2 size =
        internal::LayoutText(*font, runs, {0.0f, 0.0f}, {s.wrap ? wrapWidth : 0.0f, 0.0f}, s).size;
    return {size.x, size.y};
}

}  // namespace engine
