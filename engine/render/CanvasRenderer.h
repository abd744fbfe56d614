#pragma once
#include <cstdint>
#include <memory>
#include <string>

namespace engine {
class Canvas2D;
}

namespace engine::internal {

// Draws a Canvas2D's batches over whatever the bound framebuffer holds.
class CanvasRenderer {
public:
    static std::unique_ptr<CanvasRenderer> Create(std::uint64_t context, std::string* error);
    ~CanvasRenderer();
    CanvasRenderer(const CanvasRenderer&) = delete;
    CanvasRenderer& operator=(const CanvasRenderer&) = delete;

    // width and height: the drawable in pixels, which the canvas's coordinates are in.
    void Draw(const Canvas2D& canvas, int width, int height);
    int lastDrawCalls() const { return drawCalls_; }

private:
    CanvasRenderer();
    struct Impl;
    std::unique_ptr<Impl> impl_;
    int drawCalls_ = 0;
};

}  // namespace engine::internal
