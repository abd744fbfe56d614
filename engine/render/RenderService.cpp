#include "engine/render/RenderService.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>

#include "engine/core/AssetStore.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/KeyCode.h"
#include "engine/render/Camera.h"
#include "engine/render/CanvasRenderer.h"
#include "engine/render/GpuResources.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderItems.h"
#include "engine/render/Renderer.h"
#include "engine/render/SceneRenderer.h"

namespace engine {

// Events are read before the input service (order 0) samples the pointer; drawing comes after every
// other service has had its AfterLateUpdate, so the interface's layout is final.
ENGINE_SERVICE(WindowEventService, -100);
ENGINE_SERVICE(RenderService, 1000);

namespace {
template <class T>
void AddOnce(std::vector<Ref<T>>& list, T* item) {
    std::erase_if(list, [](const Ref<T>& r) { return !r; });
    for (const Ref<T>& r : list)
        if (r.get() == item) return;
    list.push_back(item);
}
template <class T>
void RemoveFrom(std::vector<Ref<T>>& list, T* item) {
    std::erase_if(list, [&](const Ref<T>& r) { return !r || r.get() == item; });
}
}  // namespace

void WindowEventService::FrameBegin() {
    if (RenderService* r = app_.GetService<RenderService>()) r->PollEvents();
}

RenderService::RenderService(Application& app)
    : app_(app),
      pictures_(app.options().assetDir),
      defaultMaterial_(std::make_unique<Material>()),
      stats_(std::make_unique<internal::RenderStats>()),
      frame_(std::make_unique<internal::SceneFrame>()) {
    defaultMaterial_->name = "Default";
    if (!app.options().headless) {
        std::string error;
        if (!OpenWindow(WindowOptions{}, &error)) Log::Error("No window, nothing will be drawn: " + error);
    }
}

RenderService::~RenderService() { CloseWindow(); }

RenderService& RenderService::Current() { return *Application::Current().GetService<RenderService>(); }

RenderService* RenderService::CurrentOrNull() {
    Application* app = Application::CurrentOrNull();
    return app ? app->GetService<RenderService>() : nullptr;
}

bool RenderService::OpenWindow(const WindowOptions& options, std::string* error) {
    CloseWindow();
    std::string why;
    window_ = internal::GlWindow::Create(options, &why);
    if (window_) scene_ = internal::SceneRenderer::Create(window_->contextId(), &why);
    if (scene_) canvasRenderer_ = internal::CanvasRenderer::Create(window_->contextId(), &why);
    if (!canvasRenderer_) {
        CloseWindow();
        if (error) *error = why;
        return false;
    }
    if (!options.offscreen && !app_.options().headless) {
        // Windowed runs go by the real clock.
        std::uint64_t last = SDL_GetPerformanceCounter();
        app_.SetFrameClock([last]() mutable {
            std::uint64_t now = SDL_GetPerformanceCounter();
            double dt = static_cast<double>(now - last) / static_cast<double>(SDL_GetPerformanceFrequency());
            last = now;
            return dt;
        });
    }
    if (auto* input = app_.GetService<InputService>())
        input->SetScreenSize(drawableWidth(), drawableHeight());
    return true;
}

void RenderService::CloseWindow() {
    if (window_) window_->MakeCurrent();
    canvasRenderer_.reset();
    scene_.reset();
    window_.reset();
}

bool RenderService::offscreen() const { return window_ && window_->offscreen(); }
int RenderService::drawableWidth() const { return window_ ? window_->drawableWidth() : 0; }
int RenderService::drawableHeight() const { return window_ ? window_->drawableHeight() : 0; }

void RenderService::PollEvents() {
    if (!window_) return;
    auto* input = app_.GetService<InputService>();
    // A tap that went down and up within one frame is held for that frame and let go in the next.
    if (releasePending_) {
        pointerHeld_ = false;
        releasePending_ = false;
    }
    int dw = window_->drawableWidth(), dh = window_->drawableHeight();
    int ww = std::max(window_->windowWidth(), 1), wh = std::max(window_->windowHeight(), 1);
    float sx = static_cast<float>(dw) / static_cast<float>(ww),
          sy = static_cast<float>(dh) / static_cast<float>(wh);
    // SDL gives points from the top left; the engine wants pixels from the bottom left.
    auto toPixels = [&](int x, int y) {
        return Vector2(static_cast<float>(x) * sx, static_cast<float>(dh) - static_cast<float>(y) * sy);
    };
    bool wentDown = false;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                app_.Quit();
                break;
            case SDL_WINDOWEVENT:
                // In the background the game waits, as it does on a phone; the time scale is left alone,
                // so a pause the game itself set survives.
                if (e.window.event == SDL_WINDOWEVENT_MINIMIZED ||
                    e.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
                    app_.SetLoopPaused(true);
                if (e.window.event == SDL_WINDOWEVENT_RESTORED ||
                    e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED)
                    app_.SetLoopPaused(false);
                break;
            case SDL_MOUSEMOTION:
                pointer_ = toPixels(e.motion.x, e.motion.y);
                break;
            case SDL_MOUSEBUTTONDOWN:
                if (e.button.button == SDL_BUTTON_LEFT) {
                    pointer_ = toPixels(e.button.x, e.button.y);
                    pointerHeld_ = true;
                    wentDown = true;
                }
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.button == SDL_BUTTON_LEFT) {
                    pointer_ = toPixels(e.button.x, e.button.y);
                    if (wentDown)
                        releasePending_ = true;
                    else
                        pointerHeld_ = false;
                }
                break;
            case SDL_KEYDOWN:
                if (!e.key.repeat && input) input->PressKey(e.key.keysym.sym);
                break;
            default:
                break;
        }
    }
    if (input) {
        input->SetScreenSize(dw, dh);
        input->SetPlatformPointer(pointer_, pointerHeld_);
    }
}

bool RenderService::SaveScreenshot(const std::string& path) {
    if (!window_) {
        Log::Warning("No window to take a screenshot from: '" + path + "' not saved");
        return false;
    }
    screenshots_.push_back(path);
    return true;
}

int RenderService::AddOverlay(OverlayDrawer draw, int order) {
    int token = nextOverlay_++;
    overlays_.push_back({token, order, std::move(draw)});
    std::stable_sort(overlays_.begin(), overlays_.end(),
                     [](const Overlay& a, const Overlay& b) { return a.order < b.order; });
    return token;
}

void RenderService::RemoveOverlay(int token) {
    std::erase_if(overlays_, [&](const Overlay& o) { return o.token == token; });
}

void RenderService::Register(Camera* c) { AddOnce(cameras_, c); }
void RenderService::Unregister(Camera* c) { RemoveFrom(cameras_, c); }
void RenderService::Register(Light* l) { AddOnce(lights_, l); }
void RenderService::Unregister(Light* l) { RemoveFrom(lights_, l); }
void RenderService::Register(Renderer* r) {
    if (Listed(*r)) return;
    r->listedAt_ = static_cast<int>(renderers_.size());
    renderers_.push_back(r);
}

void RenderService::Unregister(Renderer* r) {
    if (!Listed(*r)) return;
    // The last takes its place: the batcher orders what is drawn, not this list.
    const size_t at = static_cast<size_t>(r->listedAt_);
    renderers_[at] = std::move(renderers_.back());
    renderers_.pop_back();
    if (at < renderers_.size())
        if (Renderer* moved = renderers_[at].get()) moved->listedAt_ = static_cast<int>(at);
    r->listedAt_ = -1;
}

bool RenderService::Listed(const Renderer& r) const {
    return r.listedAt_ >= 0 && static_cast<size_t>(r.listedAt_) < renderers_.size() &&
           renderers_[static_cast<size_t>(r.listedAt_)].get() == &r;
}
void RenderService::Register(ParticleSystem* p) { AddOnce(particles_, p); }
void RenderService::Unregister(ParticleSystem* p) { RemoveFrom(particles_, p); }

std::vector<Camera*> RenderService::cameras() const {
    std::vector<Camera*> out;
    for (const Ref<Camera>& c : cameras_)
        if (Camera* cam = c.get(); cam && cam->isActiveAndEnabled()) out.push_back(cam);
    return out;
}

Camera* RenderService::mainCamera() const {
    Camera* first = nullptr;
    for (const Ref<Camera>& c : cameras_) {
        Camera* cam = c.get();
        if (!cam || !cam->isActiveAndEnabled()) continue;
        if (cam->gameObject().tag == "MainCamera") return cam;
        if (!first) first = cam;
    }
    return first;
}

const internal::RenderStats& RenderService::lastStats() const { return *stats_; }

void RenderService::AfterLateUpdate() {
    if (animatesVisuals()) {
        float dt = Time::deltaTime();
        // A system may stop others as it runs, so the walk goes over a copy.
        particleWalk_.assign(particles_.begin(), particles_.end());
        for (const Ref<ParticleSystem>& r : particleWalk_)
            if (ParticleSystem* ps = r.get(); ps && ps->isActiveAndEnabled()) ps->Simulate(dt);
    }
    if (window_) Draw();
}

void RenderService::Draw() {
    window_->MakeCurrent();
    const int w = window_->drawableWidth(), h = window_->drawableHeight();
    internal::GpuResources::DeletePending(window_->contextId());
    *stats_ = {};
    CollectScene();
    DrawCameras(w, h);
    DrawInterface(w, h);
    SaveScreenshots();
    window_->Swap();
}

// What every camera draws: the enabled renderers' items, the particles, the first enabled light. The
// frame's lists keep their storage from frame to frame.
void RenderService::CollectScene() {
    internal::SceneFrame& frame = *frame_;
    frame.items.clear();
    for (const Ref<Renderer>& r : renderers_)
        if (Renderer* renderer = r.get(); renderer && renderer->isActiveAndEnabled())
            renderer->CollectDrawItems(frame.items);
    size_t used = 0;
    for (const Ref<ParticleSystem>& r : particles_) {
        ParticleSystem* ps = r.get();
        if (!ps || !ps->isActiveAndEnabled() || ps->particleCount() == 0) continue;
        if (used == frame.particles.size()) frame.particles.emplace_back();
        internal::ParticleDraw& draw = frame.particles[used++];
        draw.sprites.clear();
        ps->CollectParticles(draw);
    }
    // Slots left over stay for later frames, empty, and the renderer skips them.
    for (size_t i = used; i < frame.particles.size(); ++i) frame.particles[i].sprites.clear();
    frame.light.reset();
    for (const Ref<Light>& r : lights_) {
        Light* l = r.get();
        if (!l || !l->isActiveAndEnabled()) continue;
        internal::LightSetup light;
        Vector3 f = l->transform().forward();
        light.direction = {f.x, f.y, f.z};
        light.color = {l->color.r, l->color.g, l->color.b};
        light.intensity = l->intensity;
        light.ambient = {l->ambientColor.r, l->ambientColor.g, l->ambientColor.b};
        light.shadows = l->shadows;
        light.shadowStrength = l->shadowStrength;
        frame.light = light;
        break;
    }
}

void RenderService::DrawCameras(int w, int h) {
    cameraWalk_.clear();
    for (const Ref<Camera>& c : cameras_)
        if (Camera* cam = c.get(); cam && cam->isActiveAndEnabled()) cameraWalk_.push_back(cam);
    // By depth, ties in registration order: an insertion sort, as cameras are few and it needs no buffer.
    for (size_t i = 1; i < cameraWalk_.size(); ++i)
        for (size_t j = i; j > 0 && cameraWalk_[j]->depth < cameraWalk_[j - 1]->depth; --j)
            std::swap(cameraWalk_[j], cameraWalk_[j - 1]);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (cameraWalk_.empty() || cameraWalk_.front()->clearFlags != CameraClearFlags::SolidColor) {
        glViewport(0, 0, w, h);
        glDisable(GL_SCISSOR_TEST);
        glDepthMask(GL_TRUE);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    internal::SceneFrame& frame = *frame_;
    for (Camera* cam : cameraWalk_) {
        frame.camera = cam->Pose();
        Color bg = cam->backgroundColor;
        frame.background = {bg.r, bg.g, bg.b, 1.0f};
        frame.clearColor = cam->clearFlags == CameraClearFlags::SolidColor;
        frame.clearDepth = cam->clearFlags != CameraClearFlags::Nothing;
        scene_->Draw(frame, 0, 0, w, h);
        const internal::RenderStats& s = scene_->stats();
        stats_->drawCalls += s.drawCalls;
        stats_->instances += s.instances;
        stats_->particles += s.particles;
        stats_->culled += s.culled;
        stats_->shadowCasters += s.shadowCasters;
        stats_->shadowTexels += s.shadowTexels;
        stats_->triangles += s.triangles;
        stats_->shadowTriangles += s.shadowTriangles;
    }
}

// Interface pass: every overlay into one canvas, drawn over the scene.
void RenderService::DrawInterface(int w, int h) {
    if (overlays_.empty()) return;
    canvas_.Reset(w, h);
    // An overlay may add or remove overlays as it draws.
    overlayWalk_.assign(overlays_.begin(), overlays_.end());
    for (const Overlay& o : overlayWalk_) {
        canvas_.ResetTransform();
        o.draw(canvas_);
    }
    canvasRenderer_->Draw(canvas_, w, h);
    stats_->drawCalls += canvasRenderer_->lastDrawCalls();
}

void RenderService::SaveScreenshots() {
    for (const std::string& path : screenshots_) {
        std::string error;
        if (window_->ReadPixels().SavePng(path, &error)) {
            ++screenshotsWritten_;
        } else {
            lastScreenshotError_ = error;
            Log::Error("Screenshot not saved: " + error);
        }
    }
    screenshots_.clear();
}

}  // namespace engine
