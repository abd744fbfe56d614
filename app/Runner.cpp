#include "app/Runner.h"

#include <cstdio>

#include "engine/core/Application.h"
#include "engine/core/AssetStore.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "zelk/gameplay/level_management/GameLevelManager.h"
#include "zelk/gameplay/state_management/GameStateManager.h"

namespace {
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
}  // namespace

int RunHeadless(const CommandLine& cl) {
    engine::Log::SetTerminalMinimumLevel(engine::LogLevel::Info);
    engine::Application app(OptionsFrom(cl, true));
    if (!LoadFirstScene(app, cl)) return 1;
    int frames = cl.frames >= 0 ? cl.frames : static_cast<int>(cl.maxGameSeconds / app.options().frameStep);
    for (int i = 0; i < frames && !app.quitRequested(); ++i) {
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
    std::fprintf(stderr, "lanesiege: the window is not built yet; run with --headless\n");
    return 1;
}
