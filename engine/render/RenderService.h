#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Object.h"
#include "engine/render/Canvas2D.h"
#include "engine/render/GlWindow.h"
#include "engine/render/PictureCache.h"

namespace engine {

class Camera;
class Light;
class Material;
class ParticleSystem;
class Renderer;

namespace internal {
class SceneRenderer;
class CanvasRenderer;
struct RenderStats;
struct SceneFrame;
}  // namespace internal

// The window and what is drawn in it. Every Application has one; it opens a visible window unless the
// run is headless, and OpenWindow can add an offscreen one to a headless run (screenshots, tests).
// After LateUpdate it advances particles (without a window only when the run asks for headless visuals)
// and, with a window, draws every enabled camera, then the interface overlays, saves requested
// screenshots and presents the frame.
class RenderService : public Service {
public:
    explicit RenderService(Application& app);
    ~RenderService() override;
    static RenderService& Current();
    static RenderService* CurrentOrNull();

    // Returns false and sets error when no window can be made; the run goes on without drawing.
    bool OpenWindow(const WindowOptions& options, std::string* error = nullptr);
    void CloseWindow();
    bool hasWindow() const { return window_ != nullptr; }
    // Whether what only a picture shows (particles) is worked out this frame.
    bool animatesVisuals() const { return window_ != nullptr || app_.options().headlessVisuals; }
    bool offscreen() const;
    int drawableWidth() const;
    int drawableHeight() const;

    // Reads the window's events: quit, pointer, keys, focus. FrameBegin does this; a loop that pauses
    // Application::Step while the window is in the background calls it to notice the window returning.
    void PollEvents();

    // The picture of this frame, saved as PNG once it is drawn (after LateUpdate). False, with a
    // warning, when there is no window to draw in.
    bool SaveScreenshot(const std::string& path);
    // Screenshots written so far, and why the last one that failed was not.
    int screenshotsWritten() const { return screenshotsWritten_; }
    const std::string& lastScreenshotError() const { return lastScreenshotError_; }

    // The interface draws through these, back to front by order, over the scene of every frame.
    using OverlayDrawer = std::function<void(Canvas2D&)>;
    int AddOverlay(OverlayDrawer draw, int order = 0);
    void RemoveOverlay(int token);

    void Register(Camera* c);
    void Unregister(Camera* c);
    void Register(Light* l);
    void Unregister(Light* l);
    void Register(Renderer* r);
    void Unregister(Renderer* r);
    void Register(ParticleSystem* p);
    void Unregister(ParticleSystem* p);
    std::vector<Camera*> cameras() const;
    Camera* mainCamera() const;

    PictureCache& pictures() { return pictures_; }
    const Material& defaultMaterial() const { return *defaultMaterial_; }
    const internal::RenderStats& lastStats() const;

    void AfterLateUpdate() override;

private:
    void Draw();
    bool Listed(const Renderer& r) const;
    void CollectScene();
    void DrawCameras(int width, int height);
    void DrawInterface(int width, int height);
    void SaveScreenshots();
    Application& app_;
    std::unique_ptr<internal::GlWindow> window_;
    std::unique_ptr<internal::SceneRenderer> scene_;
    std::unique_ptr<internal::CanvasRenderer> canvasRenderer_;
    Canvas2D canvas_;
    PictureCache pictures_;
    std::unique_ptr<Material> defaultMaterial_;
    std::vector<Ref<Camera>> cameras_;
    std::vector<Ref<Light>> lights_;
    std::vector<Ref<Renderer>> renderers_;
    std::vector<Ref<ParticleSystem>> particles_;
    struct Overlay {
        int token;
        int order;
        OverlayDrawer draw;
    };
    std::vector<Overlay> overlays_;
    int nextOverlay_ = 1;
    std::vector<std::string> screenshots_;
    int screenshotsWritten_ = 0;
    std::string lastScreenshotError_;
    std::unique_ptr<internal::RenderStats> stats_;
    std::unique_ptr<internal::SceneFrame> frame_;
    // Copies to walk over, kept so that steady frames allocate nothing.
    std::vector<Ref<ParticleSystem>> particleWalk_;
    std::vector<Camera*> cameraWalk_;
    std::vector<Overlay> overlayWalk_;
    Vector2 pointer_;
    bool pointerHeld_ = false;
    bool releasePending_ = false;
};

// Hands the window's events to the input service before it samples the frame.
class WindowEventService : public Service {
public:
    explicit WindowEventService(Application& app) : app_(app) {}
    void FrameBegin() override;

private:
    Application& app_;
};

}  // namespace engine
