#include "engine/render/GlWindow.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include "engine/core/Log.h"
#include "engine/render/GpuResources.h"

namespace engine::internal {

std::unique_ptr<GlWindow> GlWindow::Create(const WindowOptions& options, std::string* error) {
    auto fail = [&](const std::string& what) {
        if (error) *error = what + ": " + SDL_GetError();
        return nullptr;
    };
    std::unique_ptr<GlWindow> w(new GlWindow());
    w->offscreen_ = options.offscreen;
    // Video and the GL driver start with the first window and stay for the rest of the process:
    // loading the driver again for every window is slow, and Mesa leaks a little each time it unloads.
    // The video driver is therefore fixed by the first window too.
    if (SDL_WasInit(SDL_INIT_VIDEO)) {
        const char* current = SDL_GetCurrentVideoDriver();
        bool isOffscreen = current && std::string(current) == "offscreen";
        if (isOffscreen != options.offscreen) {
            if (error)
                *error = std::string("video already started with driver '") + (current ? current : "?") +
                         "', cannot open " + (options.offscreen ? "an offscreen" : "a visible") + " window";
            return nullptr;
        }
    } else {
        if (options.offscreen)
            SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
        else
            SDL_ResetHint(SDL_HINT_VIDEODRIVER);
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return fail("SDL video init failed");
        if (SDL_GL_LoadLibrary(nullptr) != 0) {
            std::string why = SDL_GetError();
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
            if (error) *error = "cannot load the OpenGL library: " + why;
            return nullptr;
        }
    }

    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.offscreen) flags |= SDL_WINDOW_HIDDEN;
    w->window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                  options.width, options.height, flags);
    if (!w->window_) return fail("cannot create window");
    w->context_ = SDL_GL_CreateContext(w->window_);
    if (!w->context_) return fail("cannot create OpenGL 3.3 core context");
    if (SDL_GL_MakeCurrent(w->window_, static_cast<SDL_GLContext>(w->context_)) != 0)
        return fail("cannot make the OpenGL context current");
    if (epoxy_gl_version() < 33) {
        if (error) *error = "OpenGL 3.3 needed, context has " + std::to_string(epoxy_gl_version());
        return nullptr;
    }

    if (options.offscreen || !options.vsync) {
        SDL_GL_SetSwapInterval(0);
    } else if (SDL_GL_SetSwapInterval(-1) != 0 && SDL_GL_SetSwapInterval(1) != 0) {
        Log::Warning(std::string("vsync unavailable: ") + SDL_GetError());
        SDL_GL_SetSwapInterval(0);
    }

    const GLubyte* renderer = glGetString(GL_RENDERER);
    w->glRenderer_ = renderer ? reinterpret_cast<const char*>(renderer) : "unknown";
    w->contextId_ = GpuResources::OpenContext();
    return w;
}

GlWindow::~GlWindow() {
    if (contextId_) GpuResources::CloseContext(contextId_);
    if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    if (window_) SDL_DestroyWindow(window_);
}

int GlWindow::drawableWidth() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return w;
}

int GlWindow::drawableHeight() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return h;
}

int GlWindow::windowWidth() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    return w;
}

int GlWindow::windowHeight() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    return h;
}

void GlWindow::MakeCurrent() { SDL_GL_MakeCurrent(window_, static_cast<SDL_GLContext>(context_)); }

void GlWindow::Swap() { SDL_GL_SwapWindow(window_); }

Texture2D GlWindow::ReadPixels() const {
    int w = drawableWidth(), h = drawableHeight();
    Texture2D image(w, h);
    std::vector<Texture2D::Pixel> pixels(static_cast<size_t>(w) * h);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    for (auto& p : pixels) p.a = 255;
    image.SetPixels(std::move(pixels));
    image.name = "screenshot";
    return image;
}

}  // namespace engine::internal
