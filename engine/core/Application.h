#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Time.h"

namespace engine {

namespace internal {
class World;
class RoutineScheduler;
class AssetStore;
class SceneLoaderState;

// Dense, from 0, in the order service types are first looked up or added.
uint32_t NextServiceSlot();
template <class T>
uint32_t ServiceSlot() {
    static const uint32_t slot = NextServiceSlot();
    return slot;
}
}  // namespace internal

struct ApplicationOptions {
    bool headless = true;
    double frameStep = 1.0 / 60.0;  // headless: every frame lasts exactly this long
    std::string assetDir = LANESIEGE_ASSET_DIR;
    std::string dataDir;         // empty: the default data folder
    bool readOnlyStore = false;  // read the saved values but never write the data folder
    uint32_t seed = 1;
    int screenWidth = 1080;
    int screenHeight = 1920;
    // Without a window, particles still move (tests look at them). A run that never pictures anything
    // turns this off and skips that work.
    bool headlessVisuals = true;
};

// A part of the platform that lives for one Application and hooks into fixed points of the frame.
class Service {
public:
    virtual ~Service() = default;
    virtual void FrameBegin() {}       // before Start: read input, poll the window
    virtual void FixedStep() {}        // after every FixedUpdate pass
    virtual void BeforeUpdate() {}     // after the fixed steps, before Update
    virtual void AfterLateUpdate() {}  // draw
    virtual void FrameEnd() {}         // after destruction and scene loads
    virtual void SceneUnloading() {}   // the active scene is about to be torn down
};

// Owns everything of one run: objects, scenes, time, routines, assets and the platform services.
class Application {
public:
    explicit Application(ApplicationOptions options = {});
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    static Application& Current();
    static Application* CurrentOrNull();

    const ApplicationOptions& options() const { return options_; }
    void Step();
    void RunFrames(int frames);
    // Steps until `done` holds or `maxFrames` pass; returns whether `done` held.
    bool RunUntil(const std::function<bool()>& done, int maxFrames);
    void Quit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }
    // Windowed runs measure real frame time; headless runs use the fixed step.
    void SetFrameClock(std::function<double()> secondsSinceLastFrame) {
        frameClock_ = std::move(secondsSinceLastFrame);
    }
    // While paused (the window lost focus) Step does nothing and no clock advances.
    void SetLoopPaused(bool paused) { loopPaused_ = paused; }
    // The frame rate a window run paces itself to [frames/s; <= 0: as fast as the display allows].
    // Headless runs ignore it.
    void SetTargetFrameRate(int framesPerSecond) { targetFrameRate_ = framesPerSecond; }
    int targetFrameRate() const { return targetFrameRate_; }
    bool loopPaused() const { return loopPaused_; }

    // Static state of the toolkit and the game resets here, at the start and end of every Application.
    static void AddResetHook(std::function<void()> hook);

    // Inline, through a slot per service type: services are looked up on every frame of every unit.
    template <class T>
    T* GetService() const {
        const uint32_t slot = internal::ServiceSlot<T>();
        return slot < servicesBySlot_.size() ? static_cast<T*>(servicesBySlot_[slot]) : nullptr;
    }
    template <class T>
    T* AddService(std::unique_ptr<T> service) {
        T* raw = service.get();
        const uint32_t slot = internal::ServiceSlot<T>();
        if (slot >= servicesBySlot_.size()) servicesBySlot_.resize(slot + 1, nullptr);
        servicesBySlot_[slot] = raw;
        services_.push_back(std::move(service));
        return raw;
    }
    // Engine services register a factory once; every Application makes one of each, by `order`.
    using ServiceFactory = std::function<void(Application&)>;
    static bool RegisterServiceFactory(int order, ServiceFactory factory);

    internal::TimeState& time() { return time_; }
    internal::World& world() { return *world_; }
    internal::RoutineScheduler& routines() { return *routines_; }
    internal::AssetStore& assets() { return *assets_; }

private:
    static void RunResetHooks();
    void FixedSteps();
    ApplicationOptions options_;
    internal::TimeState time_;
    std::unique_ptr<internal::World> world_;
    std::unique_ptr<internal::RoutineScheduler> routines_;
    std::unique_ptr<internal::AssetStore> assets_;
    std::vector<std::unique_ptr<Service>> services_;
    std::vector<Service*> servicesBySlot_;  // by internal::ServiceSlot<T>(); null where none was added
    std::function<double()> frameClock_;
    bool quitRequested_ = false;
    bool loopPaused_ = false;
    int targetFrameRate_ = -1;
    Application* previous_ = nullptr;
};

#define ENGINE_CONCAT_INNER(a, b) a##b
#define ENGINE_CONCAT(a, b) ENGINE_CONCAT_INNER(a, b)
// Registers a service type made by every Application, e.g. ENGINE_SERVICE(PhysicsService, 100).
#define ENGINE_SERVICE(Type, order)                                         \
    static const bool ENGINE_CONCAT(engine_service_registered_, __LINE__) = \
        ::engine::Application::RegisterServiceFactory(                      \
            order, [](::engine::Application& app) { app.AddService<Type>(std::make_unique<Type>(app)); })

}  // namespace engine
