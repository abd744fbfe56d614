#pragma once
#include <cstdint>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/ImageFill.h"
#include "engine/render/RichText.h"
#include "engine/render/TextLayout.h"
#include "engine/render/TextStyle.h"
#include "engine/render/Texture2D.h"

namespace engine {

// Collects the interface's 2D drawing for one frame; the renderer draws it over the scene, in call
// order. Screen pixels have the origin at the bottom left. Shapes are given in local units and pass
// through the current transform (local x, y, 0, 1 to screen pixels; a projective matrix is allowed,
// so world-space canvases can hand in camera * canvas matrices). Needs no GL.
class Canvas2D {
public:
    struct Rect {
        float x = 0.0f, y = 0.0f, width = 0.0f, height = 0.0f;
    };
    struct Vertex {
        glm::vec4 position;  // screen pixels, homogeneous
        glm::vec2 uv;
        glm::vec4 color;
    };
    struct Batch {
        std::shared_ptr<const Texture2D> texture;  // none: plain colour
        bool clipped = false;
        Rect clip;                // screen pixels
        std::uint32_t first = 0;  // into indices()
        std::uint32_t count = 0;
    };

    Canvas2D() = default;
    Canvas2D(int screenWidth, int screenHeight) { Reset(screenWidth, screenHeight); }

    // Empties the canvas for a new frame of the given size.
    void Reset(int screenWidth, int screenHeight);
    int width() const { return width_; }
    int height() const { return height_; }

    void SetTransform(const Matrix4x4& localToScreen);
    void SetTransform(const glm::mat4& localToScreen) { transform_ = localToScreen; }
    void ResetTransform() { transform_ = glm::mat4(1.0f); }
    const glm::mat4& transform() const { return transform_; }

    // Clips to the intersection with the rectangles already pushed (screen pixels).
    void PushClipRect(Rect screenRect);
    void PopClipRect();

    void DrawQuad(Rect rect, Color color, std::shared_ptr<const Texture2D> texture = nullptr,
                  Rect uv = {0, 0, 1, 1});
    // The filled part of the rectangle and of the picture's uv rectangle (see ComputeFillTriangles).
    void DrawFilledQuad(Rect rect, Color color, FillMethod method, int origin, float amount, bool clockwise,
                        std::shared_ptr<const Texture2D> texture = nullptr, Rect uv = {0, 0, 1, 1});
    // Triangles, three points each, of one colour.
    void DrawTriangles(const std::vector<Vector2>& points, Color color);
    // With an outline the text is drawn eight more times first, `width` units around itself, in the
    // outline's colour (each character as transparent as itself), from one layout.
    struct TextOutline {
        Color color;
        float width = 0.0f;
    };
    void DrawText(Rect rect, const std::vector<RichTextRun>& runs, const TextStyle& style,
                  const TextOutline* outline = nullptr);
    // Parses colour tags when richText is set.
    void DrawText(Rect rect, std::string_view text, Color color, const TextStyle& style,
                  bool richText = true);

    // Size of the text in the style's units: the widest line and the height of all lines. With a
    // wrapWidth (and style.wrap) lines break at that width; otherwise only at line breaks. Works
    // without a window, so layout is the same headless.
    static Vector2 MeasureText(std::string_view text, const TextStyle& style, float wrapWidth = 0.0f,
                               bool richText = true);
    // Screen pixels per local unit at a point, from the current transform.
    float PixelsPerUnit(Vector2 local) const;

    const std::vector<Vertex>& vertices() const { return vertices_; }
    const std::vector<std::uint32_t>& indices() const { return indices_; }
    const std::vector<Batch>& batches() const { return batches_; }
    bool empty() const { return indices_.empty(); }

private:
    Batch& BatchFor(const std::shared_ptr<const Texture2D>& texture);
    std::uint32_t AddVertex(glm::vec2 local, glm::vec2 uv, glm::vec4 color);

    int width_ = 0, height_ = 0;
    glm::mat4 transform_{1.0f};
    std::vector<Rect> clips_;
    std::vector<Vertex> vertices_;
    std::vector<std::uint32_t> indices_;
    std::vector<Batch> batches_;
    void AddGlyphs(glm::vec2 offset, const Color* tint);

    std::vector<Vector2> fill_;        // scratch for filled quads, kept between frames
    internal::TextLayoutResult text_;  // scratch for text, kept between frames
};

}  // namespace engine
