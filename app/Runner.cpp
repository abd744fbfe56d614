#include "app/Runner.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>

#include "engine/core/Application.h"
#include "engine/core/AssetStore.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/render/RenderService.h"
#include "engine/storage/StorageService.h"
#include "game/MatchRunner.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "zelk/gameplay/level_management/GameLevelManager.h"
#include "zelk/gameplay/state_management/GameStateManager.h"

namespace {
// Seconds between frames on the wall clock.
class FrameClock {
public:
    double Tick() {
        auto now = std::chrono::steady_clock::now();
        double dt = started_ ? std::chrono::duration<double>(now - last_).count() : 1.0 / 60.0;
        last_ = now;
        started_ = true;
        return dt;
    }
    void Reset() { started_ = false; }

private:
    std::chrono::steady_clock::time_point last_;
    bool started_ = false;
};

engine::ApplicationOptions OptionsFrom(const CommandLine& cl, bool headless) {
    engine::ApplicationOptions o;
    o.headless = headless;
    o.seed = cl.seed;
    o.dataDir = cl.dataDir;
    if (!cl.assetDir.empty()) o.assetDir = cl.assetDir;
    if (headless || cl.screenGiven) {
        o.screenWidth = cl.screenWidth;
        o.screenHeight = cl.screenHeight;
    }
    return o;
}

// A scene that fails to load ends the run: one error line, a non-zero exit.
bool LoadFirstScene(engine::Application& app, const CommandLine& cl) {
    if (cl.level >= 0) {
        // The level manager stores a forced level as the saved progress, as its own switch does.
        if (cl.dataDir.empty())
            std::fprintf(stderr, "lanesiege: --level %d also becomes the saved progress of this device\n", cl.level);
        ZELK::GameLevelManager::OverrideForceLevelNumber(cl.level + 1);
    }
    if (engine::SceneManager::LoadSceneNow(0)) return true;
    std::fprintf(stderr, "lanesiege: %s\n", app.assets().lastLoadError.c_str());
    return false;
}
// A headless run draws just the asked-for frame, into an offscreen window of the screen's size.
bool TakeScreenshotNextFrame(const CommandLine& cl) {
    auto& render = engine::RenderService::Current();
    if (!render.hasWindow()) {
        engine::WindowOptions w;
        w.offscreen = true;
        w.width = cl.screenWidth;
        w.height = cl.screenHeight;
        std::string error;
        if (!render.OpenWindow(w, &error)) {
            std::fprintf(stderr, "lanesiege: cannot draw the screenshot: %s\n", error.c_str());
            return false;
        }
    }
    return render.SaveScreenshot(cl.screenshot);
}
}  // namespace

// Plays one level to its result (or the time limit) and prints the match summary.
int PlayLevelHeadless(engine::Application& app, const CommandLine& cl) {
    MatchRunner::Options run;
    run.levelIndex = cl.level;
    run.maxGameSeconds = static_cast<float>(cl.maxGameSeconds);
    std::string error;
    if (!MatchRunner::Load(app, run, error)) {
        std::fprintf(stderr, "lanesiege: %s\n", app.assets().lastLoadError.empty() ? error.c_str() : app.assets().lastLoadError.c_str());
        return 1;
    }
    if (!cl.screenshot.empty()) {
        // The shot is taken at the asked-for frame of play, or at the end.
        int at = cl.atFrame;
        MatchSummary summary;
        if (at >= 0) {
            app.RunFrames(std::max(0, at - engine::Time::frameCount() - 1));
            if (!TakeScreenshotNextFrame(cl)) return 1;
        }
        summary = MatchRunner::Play(app, run);
        if (at < 0 && TakeScreenshotNextFrame(cl)) app.Step();
        std::fputs(summary.ToText().c_str(), stdout);
        return 0;
    }
    MatchSummary summary = MatchRunner::Play(app, run);
    std::fputs(summary.ToText().c_str(), stdout);
    return 0;
}

int RunHeadless(const CommandLine& cl) {
    engine::Log::SetTerminalMinimumLevel(engine::LogLevel::Info);
    engine::Application app(OptionsFrom(cl, true));
    if (cl.level >= 0 && cl.frames < 0) return PlayLevelHeadless(app, cl);
    if (!LoadFirstScene(app, cl)) return 1;
    int frames = cl.frames >= 0 ? cl.frames : static_cast<int>(cl.maxGameSeconds / app.options().frameStep);
    int shotFrame = cl.screenshot.empty() ? -1 : (cl.atFrame >= 0 ? cl.atFrame : frames);
    for (int i = 0; i < frames && !app.quitRequested(); ++i) {
        if (engine::Time::frameCount() + 1 == shotFrame && !TakeScreenshotNextFrame(cl)) return 1;
        app.Step();
        if (!app.assets().lastLoadError.empty()) {
            std::fprintf(stderr, "lanesiege: %s\n", app.assets().lastLoadError.c_str());
            return 1;
        }
    }
    std::printf("frames: %d, game seconds: %.2f, scene: %s, game state: %s\n", engine::Time::frameCount(),
                engine::Time::time(), engine::SceneManager::GetActiveScene().name.c_str(),
                engine::EnumName(ZELK::GameStateManager::State()).c_str());
    return 0;
}

int RunWindow(const CommandLine& cl) {
    engine::ApplicationOptions options = OptionsFrom(cl, false);
    if (cl.offscreen) {
        // An offscreen run draws like a window but keeps the deterministic frame step.
        options.headless = true;
    }
    engine::Application app(options);
    auto& render = engine::RenderService::Current();
    if (!render.hasWindow()) {
        engine::WindowOptions w;
        w.offscreen = cl.offscreen;
        if (cl.offscreen && cl.screenGiven) {
            w.width = cl.screenWidth;
            w.height = cl.screenHeight;
        } else if (cl.offscreen) {
            w.width = 540;
            w.height = 960;
        }
        std::string error;
        if (!render.OpenWindow(w, &error)) {
            std::fprintf(stderr, "lanesiege: cannot open a window: %s\n", error.c_str());
            return 1;
        }
    }
    FrameClock clock;
    if (!cl.offscreen) app.SetFrameClock([&clock] { return clock.Tick(); });
    if (!LoadFirstScene(app, cl)) return 1;
    int shots = 0;
    int lastFrame = cl.frames;
    engine::Ref<ZELK::GameStateManager> readyManager;
    while (!app.quitRequested()) {
        if (app.loopPaused()) {
            render.PollEvents();
            clock.Reset();  // the time away does not count
            SDL_Delay(30);
            continue;
        }
        int next = engine::Time::frameCount() + 1;
        bool shotThisFrame = !cl.screenshot.empty() &&
                             (next == cl.atFrame || (cl.atFrame < 0 && lastFrame >= 0 && next == lastFrame));
        if (shotThisFrame) render.SaveScreenshot(cl.screenshot);
        app.Step();
        if (!app.assets().lastLoadError.empty()) {
            std::fprintf(stderr, "lanesiege: %s\n", app.assets().lastLoadError.c_str());
            return 1;
        }
        // Until the level screens exist, a level starts play by itself once it has had its first frame,
        // as headless runs do.
        ZELK::GameStateManager* manager = ZELK::GameStateManager::Instance();
        if (manager && manager == readyManager.get() && ZELK::GameStateManager::State() == ZELK::GameState::ReadyUp)
            ZELK::GameStateManager::RequestSwitch(ZELK::GameState::Game);
        readyManager = manager;
        if (engine::Input::GetKeyDown(SDLK_ESCAPE)) app.Quit();
        if (engine::Input::GetKeyDown(SDLK_F12)) {
            std::string path = engine::persistentDataPath() + "/screenshot_" + std::to_string(++shots) + ".png";
            render.SaveScreenshot(path);
            engine::Log::Info("screenshot saved to " + path);
        }
        if (lastFrame >= 0 && engine::Time::frameCount() >= lastFrame) break;
    }
    if (!cl.screenshot.empty()) app.Step();  // a shot asked for on the last frame is written after it draws
    return 0;
}
