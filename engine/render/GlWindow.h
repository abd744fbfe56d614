#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "engine/render/Texture2D.h"

struct SDL_Window;

namespace engine {

struct WindowOptions {
    std::string title = "Lane Siege";
    int width = 540;  // in window points; the drawable may have more pixels on high-DPI screens
    int height = 960;
    // No display needed: SDL's "offscreen" video driver with EGL, usually Mesa's software renderer.
    bool offscreen = false;
    bool vsync = true;
};

namespace internal {

// An SDL window with an OpenGL 3.3 core context, current on the creating thread. The first window of a
// process fixes whether windows are visible or offscreen.
class GlWindow {
public:
    // Returns nullptr and sets error (naming what failed) when no window or context can be made.
    static std::unique_ptr<GlWindow> Create(const WindowOptions& options, std::string* error);
    ~GlWindow();
    GlWindow(const GlWindow&) = delete;
    GlWindow& operator=(const GlWindow&) = delete;

    int drawableWidth() const;
    int drawableHeight() const;
    int windowWidth() const;
    int windowHeight() const;
    bool offscreen() const { return offscreen_; }
    std::uint64_t contextId() const { return contextId_; }
    const std::string& glRenderer() const { return glRenderer_; }
    // The SDL_Window*, for whoever pumps events; opaque so SDL stays out of engine headers.
    void* sdlWindow() const { return window_; }

    void MakeCurrent();
    void Swap();
    // The default framebuffer as drawn so far (call before Swap), bottom row first, alpha forced opaque.
    Texture2D ReadPixels() const;

private:
    GlWindow() = default;
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool offscreen_ = false;
    std::uint64_t contextId_ = 0;
    std::string glRenderer_;
};

}  // namespace internal
}  // namespace engine
