/*
 * Builds one run of the engine, drives its frames and tears it down again. Construction makes the
 * object current first, then creates the world, routines and asset store, and last the services
 * from the registered factories. Step advances the clocks once and takes world, routines and
 * services through a frame in a fixed order, with destruction and scene changes near its end.
 * Factories and reset hooks are process-wide and outlive each Application.
 */
#include "engine/core/Application.h"

#include <algorithm>
#include <cassert>
#include <exception>

#include "engine/core/AssetStore.h"
#include "engine/core/Layers.h"
#include "engine/core/LoadError.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"

namespace engine {
namespace {
Application* g_current = nullptr;

// A static inside a function is built on first use, so other files can register during static
// initialisation, whatever order they are initialised in. Factories() relies on the same.
std::vector<std::function<void()>>& ResetHooks() {
    static std::vector<std::function<void()>> hooks;
    return hooks;
}

struct Factory {
    int order;
    Application::ServiceFactory make;
};
std::vector<Factory>& Factories() {
    static std::vector<Factory> f;
    return f;
}
}  // namespace

uint32_t internal::NextServiceSlot() {
    static uint32_t next = 0;
    return next++;
}

Application::Application(ApplicationOptions options) : options_(std::move(options)) {
    // Kept so that an Application made while another is current can hand the place back when it is
    // destroyed.
    previous_ = g_current;
    g_current = this;
    RunResetHooks();
    Random::InitState(options_.seed);
    std::string layersError;
    try {
        Layers::Load(options_.assetDir);
    } catch (const LoadError& e) {
        // The asset store doesn't exist yet, so the message waits here and is handed over once it
        // does.
        layersError = e.what();
        Log::Error(layersError);
    }
    world_ = std::make_unique<internal::World>();
    routines_ = std::make_unique<internal::RoutineScheduler>();
    assets_ = std::make_unique<internal::AssetStore>(options_.assetDir);
    assets_->startupError = layersError;
    // Sorts a copy, so the registered list keeps its order. The stable sort makes services of
    // equal order in the order they were registered.
    auto factories = Factories();
    std::stable_sort(factories.begin(), factories.end(), [](auto& a, auto& b) { return a.order < b.order; });
    for (auto& f : factories) f.make(*this);
}

Application::~Application() {
    // Scenes go first, with their callbacks, while every service still stands.
    std::vector<Ref<GameObject>> roots;
    // Collected before anything is destroyed, because destruction changes the root lists. Each Ref
    // is looked up again below, since an earlier destruction may have taken that object too.
    for (GameObject* g : world_->activeScene().rootObjects()) roots.push_back(g);
    for (GameObject* g : world_->persistentScene().rootObjects()) roots.push_back(g);
    for (auto& r : roots)
        if (GameObject* g = r.get()) world_->DestroyNow(g);
    routines_.reset();
    world_->DestroyEverything();
    assets_.reset();
    world_.reset();
    while (!services_.empty()) services_.pop_back();
    servicesBySlot_.clear();
    RunResetHooks();
    g_current = previous_;
}

Application& Application::Current() {
    assert(g_current && "no Application is running");
    return *g_current;
}
Application* Application::CurrentOrNull() { return g_current; }

void Application::AddResetHook(std::function<void()> hook) { ResetHooks().push_back(std::move(hook)); }
void Application::RunResetHooks() {
    for (auto& h : ResetHooks()) h();
}

bool Application::RegisterServiceFactory(int order, ServiceFactory factory) {
    Factories().push_back({order, std::move(factory)});
    return true;
}

void Application::FixedSteps() {
    auto& t = time_;
    if (t.timeScale <= 0) {
        // With time stopped, fixed time is brought level, so no backlog of steps is left for when
        // it runs again.
        t.fixedTime = t.time;
        return;
    }
    // Runs as many steps as fit and leaves the rest for later frames: with a step of 0.02, going
    // from 0 to 0.05 runs two and leaves 0.01. The small tolerance keeps rounding from delaying a
    // step that is due.
    while (t.fixedTime + t.fixedDeltaTime <= t.time + 1e-9) {
        t.fixedTime += t.fixedDeltaTime;
        t.inFixedStep = true;
        world_->RunFixedUpdate();
        for (auto& s : services_) s->FixedStep();
        t.inFixedStep = false;
    }
}

void Application::Step() {
    if (loopPaused_) return;
    double dt = (!options_.headless && frameClock_) ? frameClock_() : options_.frameStep;
    if (dt < 0) dt = 0;
    auto& t = time_;
    t.frameCount += 1;
    t.unscaledDeltaTime = static_cast<float>(dt);
    // The cap comes before the scale, so a long stall can't cause a burst of fixed steps. The
    // unscaled clocks still take the whole dt.
    t.deltaTime =
        static_cast<float>(std::min(dt, static_cast<double>(Time::kMaximumDeltaTime)) * t.timeScale);
    t.time += t.deltaTime;
    t.unscaledTime += dt;
    t.realtime += dt;

    for (auto& s : services_) s->FrameBegin();
    world_->RunStarts();
    FixedSteps();
    for (auto& s : services_) s->BeforeUpdate();
    world_->RunUpdate();
    routines_->ResumeDue();
    world_->RunLateUpdate();
    for (auto& s : services_) s->AfterLateUpdate();
    world_->ProcessDestroyQueue(t.time);

    if (assets_->pendingScene >= 0 || !assets_->pendingScenePath.empty()) {
        // Copied and cleared before loading, so a request made while the new scene loads is kept
        // for the next frame. An index wins over a path when both are set.
        int index = assets_->pendingScene;
        std::string path = assets_->pendingScenePath;
        assets_->pendingScene = -1;
        assets_->pendingScenePath.clear();
        for (auto& s : services_) s->SceneUnloading();
        if (index >= 0)
            SceneManager::LoadSceneNow(index);
        else
            SceneManager::LoadSceneFileNow(path);
    }
    for (auto& s : services_) s->FrameEnd();
}

void Application::RunFrames(int frames) {
    for (int i = 0; i < frames && !quitRequested_; ++i) Step();
}

// Tests before each step and once more after the last, so a condition already true costs no frame
// and one met by the final step still counts.
bool Application::RunUntil(const std::function<bool()>& done, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        if (done()) return true;
        Step();
    }
    return done();
}

}  // namespace engine
