#include "app/Runner.h"

#include <SDL.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <memory>
#include <string>
#include <system_error>
#include <thread>

#include "app/Replay.h"
#include "app/RunSession.h"
#include "app/autoplay/Autoplayer.h"
#include "engine/core/Application.h"
#include "engine/core/AssetStore.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/RenderService.h"
#include "engine/storage/StorageService.h"
#include "game/GameController.h"
#include "game/HeroID.h"
#include "game/LevelSeries.h"
#include "game/MatchRunner.h"
#include "zelk/gameplay/level_management/GameLevelManager.h"
#include "zelk/gameplay/state_management/GameStateManager.h"

static_assert(CommandLine::kMaxLevelIndex == ZELK::GameLevelManager::kMaxLevelIndex,
              "--level accepts exactly the indices the level manager keeps");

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
    // Waits until a frame at this rate has passed since the last tick; a rate <= 0 does not wait.
    void Pace(int framesPerSecond) const {
        if (!started_ || framesPerSecond <= 0) return;
        auto frame = std::chrono::duration_cast<std::chrono::steady_clock::duration>(
            std::chrono::duration<double>(1.0 / framesPerSecond));
        std::this_thread::sleep_until(last_ + frame);
    }

private:
    std::chrono::steady_clock::time_point last_;
    bool started_ = false;
};

engine::ApplicationOptions OptionsFrom(const CommandLine& cl, bool headless) {
    engine::ApplicationOptions o;
    o.headless = headless;
    o.seed = cl.seed;
    o.dataDir = cl.dataDir;
    // A headless level run plays from the player's own progress but leaves it as it was; it saves only
    // into a data folder given by name.
    o.readOnlyStore = headless && cl.level >= 0 && cl.dataDir.empty();
    if (!cl.assetDir.empty()) o.assetDir = cl.assetDir;
    // Headless, only a screenshot pictures anything; its frame shows the particles of the frames before.
    o.headlessVisuals = !headless || !cl.screenshot.empty();
    if (headless || cl.screenGiven) {
        o.screenWidth = cl.screenWidth;
        o.screenHeight = cl.screenHeight;
    }
    return o;
}

// "debug" is information with the routine chatter of units, spawns and bakes.
void SetTerminalLevel(const std::string& name) {
    engine::LogLevel level = engine::LogLevel::Info;
    if (name == "error") level = engine::LogLevel::Error;
    if (name == "warning") level = engine::LogLevel::Warning;
    engine::Log::SetTerminalMinimumLevel(level);
    engine::Log::SetTerminalShowsRoutine(name == "debug");
}

// A data folder asked for by name must be one the game can keep progress in, before anything starts.
bool DataFolderUsable(const std::string& folder, std::string* error) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::path path(folder);
    fs::create_directories(path, ec);
    if (ec || !fs::is_directory(path)) {
        *error = "lanesiege: --data-dir " + folder +
                 " cannot be used: " + (ec ? ec.message() : std::string("it is not a folder"));
        return false;
    }
    if (access(path.c_str(), W_OK | X_OK) != 0) {
        *error = "lanesiege: --data-dir " + folder + " cannot be used: it is not writable";
        return false;
    }
    return true;
}

void ApplyChoices(const CommandLine& cl) {
    if (cl.hero == "robin") GameController::PreselectHero(HeroID::Robin);
    if (cl.hero == "merlin") GameController::PreselectHero(HeroID::Merlin);
    if (cl.hero == "arthur") GameController::PreselectHero(HeroID::Arthur);
}

// A scene that fails to load ends the run: one error line, a non-zero exit.
bool LoadFirstScene(engine::Application& app, const CommandLine& cl) {
    ApplyChoices(cl);
    bool loaded = false;
    if (!cl.scene.empty()) {
        loaded = engine::SceneManager::LoadSceneFileNow("scenes/" + cl.scene + ".json");
    } else {
        if (cl.level >= 0) {
            // The level manager stores a forced level as the saved progress, as its own switch does.
            if (cl.dataDir.empty() && !app.options().readOnlyStore)
                std::fprintf(stderr, "lanesiege: --level %d also becomes the saved progress of this device\n",
                             cl.level);
            ZELK::GameLevelManager::OverrideForceLevelNumber(cl.level + 1);
        }
        loaded = engine::SceneManager::LoadSceneNow(0);
    }
    if (loaded) return true;
    std::fprintf(stderr, "lanesiege: %s\n", app.assets().lastLoadError.c_str());
    return false;
}

// The built-in player's pointer replaces the platform's for the whole run.
std::unique_ptr<Autoplayer> StartAutoplay(const CommandLine& cl) {
    if (!cl.autoplay) return nullptr;
    std::unique_ptr<Autoplayer> player = Autoplayer::Seat(cl.scene);
    if (!player)
        engine::Log::Warning("--autoplay: no built-in player for this scene; the pointer stays still");
    return player;
}

// The one screenshot a run asks for. A headless run opens an offscreen window just for that frame and
// closes it after, so no other frame is drawn.
class Screenshot {
public:
    explicit Screenshot(const CommandLine& cl) : cl_(cl) {}
    bool wanted() const { return !cl_.screenshot.empty(); }
    bool done() const { return state_ == State::Done; }

    // Before the frame to be pictured.
    bool Request(std::string* error) {
        auto& render = engine::RenderService::Current();
        if (!render.hasWindow()) {
            engine::WindowOptions w;
            w.offscreen = true;
            w.width = cl_.screenWidth;
            w.height = cl_.screenHeight;
            std::string why;
            if (!render.OpenWindow(w, &why)) {
                *error = "lanesiege: --screenshot " + cl_.screenshot + ": cannot draw: " + why;
                return false;
            }
            openedWindow_ = true;
        }
        written_ = render.screenshotsWritten();
        render.SaveScreenshot(cl_.screenshot);
        state_ = State::Requested;
        return true;
    }

    // After that frame: was the picture written?
    bool Check(std::string* error) {
        if (state_ != State::Requested) return true;
        auto& render = engine::RenderService::Current();
        state_ = State::Done;
        bool ok = render.screenshotsWritten() > written_;
        if (openedWindow_) render.CloseWindow();
        if (!ok)
            *error = "lanesiege: --screenshot " + cl_.screenshot +
                     " was not written: " + render.lastScreenshotError();
        return ok;
    }

    std::string NeverTaken(const std::string& why) const {
        return "lanesiege: --screenshot " + cl_.screenshot + " was not taken: " + why;
    }

private:
    enum class State { Waiting, Requested, Done };
    const CommandLine& cl_;
    State state_ = State::Waiting;
    bool openedWindow_ = false;
    int written_ = 0;
};

int Fail(const std::string& line, int code = 1) {
    std::fprintf(stderr, "%s\n", line.c_str());
    return code;
}

// Plays one level to its result (or the time limit) and prints the match summary; draws when a window
// is open, at the window's pace when `pace` is given. --at-frame counts frames of play.
int PlayLevel(engine::Application& app, const CommandLine& cl, RunSession& session,
              FrameClock* pace = nullptr) {
    ApplyChoices(cl);
    MatchRunner::Options run;
    run.levelIndex = cl.level;
    run.maxGameSeconds = static_cast<float>(cl.maxGameSeconds);
    std::string error;
    if (!MatchRunner::Load(app, run, &error))
        return Fail("lanesiege: " +
                    (app.assets().lastLoadError.empty() ? error : app.assets().lastLoadError));
    std::unique_ptr<Autoplayer> player = session.replaying() ? nullptr : StartAutoplay(cl);
    session.Begin(cl, Replay::Flow::Level);
    Screenshot shot(cl);
    bool shotFailed = false;
    run.beforeFrame = [&](int frame) {
        session.AfterFrame();
        if (pace) {
            pace->Pace(app.targetFrameRate());
            pace->Tick();
        }
        if (!shot.wanted() || cl.atFrame < 0) return;
        if (frame == cl.atFrame + 1 && !shot.Check(&error)) shotFailed = true;
        if (frame == cl.atFrame && !shot.Request(&error)) shotFailed = true;
    };
    run.keepPlaying = [&app] { return !app.quitRequested(); };
    MatchSummary summary = MatchRunner::Play(app, run);
    // The upgrade cards pause play until someone picks one, and a headless run has nobody to tap.
    if (summary.result == MatchSummary::Result::Timeout && !cl.autoplay && engine::Time::timeScale() == 0.0f)
        engine::Log::Warning("the game paused for the upgrade cards after " +
                             std::to_string(static_cast<int>(summary.gameSeconds)) +
                             " s of play and nobody picked one; --autoplay plays the player's hero");
    std::fputs(summary.ToText().c_str(), stdout);
    // The run's end state comes before any frame drawn only for the picture.
    std::string sessionError;
    const bool sessionOk = session.End(&sessionError);
    if (shot.wanted()) {
        if (cl.atFrame < 0 && shot.Request(&error)) app.Step();
        if (!shot.Check(&error) || shotFailed) return Fail(error);
        if (!shot.done())
            return Fail(shot.NeverTaken("the match ended after " + std::to_string(summary.frames) +
                                        " frames of play, before --at-frame " + std::to_string(cl.atFrame)));
    }
    return sessionOk ? 0 : Fail(sessionError, 3);
}

std::unique_ptr<LevelSeries> SeriesFor(const CommandLine& cl) {
    if (cl.levels <= 0) return nullptr;
    LevelSeries::Options o;
    o.levelsToWin = cl.levels;
    o.maxTries = CommandLine::kTriesPerLevel;
    o.maxGameSecondsPerLevel = static_cast<float>(cl.maxGameSeconds);
    return std::make_unique<LevelSeries>(o);
}

// Prints what the levels came to; a screenshot without --at-frame pictures the screen the run ended on.
int FinishSeries(engine::Application& app, const LevelSeries& series, Screenshot& shot) {
    std::fputs(series.report().c_str(), stdout);
    std::string error;
    if (shot.wanted() && !shot.done()) {
        if (!shot.Request(&error)) return Fail(error);
        app.Step();
        if (!shot.Check(&error)) return Fail(error);
    }
    if (series.status() == LevelSeries::Status::Won) return 0;
    if (series.status() == LevelSeries::Status::Running)
        return Fail("lanesiege: --levels " + std::to_string(series.won()) +
                    " levels won when the run ended, fewer than asked");
    return Fail("lanesiege: " + series.failure());
}

bool StepChecked(engine::Application& app, std::string* error) {
    app.Step();
    if (app.assets().lastLoadError.empty()) return true;
    *error = "lanesiege: " + app.assets().lastLoadError;
    return false;
}

// Steps the first scene a number of frames (--frames, or --max-game-seconds' worth) and prints where
// the run stands.
int StepFrames(engine::Application& app, const CommandLine& cl, RunSession& session) {
    std::string error;
    if (!LoadFirstScene(app, cl)) return 1;
    std::unique_ptr<Autoplayer> player = session.replaying() ? nullptr : StartAutoplay(cl);
    std::unique_ptr<LevelSeries> series = SeriesFor(cl);
    session.Begin(cl, Replay::Flow::Frames);
    long long frames = cl.frames >= 0 ? cl.frames
                       : series       ? std::numeric_limits<long long>::max()
                                      : static_cast<long long>(cl.maxGameSeconds / app.options().frameStep);
    long long shotFrame = cl.atFrame >= 0 ? cl.atFrame : frames;
    Screenshot shot(cl);
    for (long long i = 0; i < frames && !app.quitRequested(); ++i) {
        if (shot.wanted() && engine::Time::frameCount() + 1 == shotFrame && !shot.Request(&error))
            return Fail(error);
        if (!StepChecked(app, &error)) return Fail(error);
        session.AfterFrame();
        if (!shot.Check(&error)) return Fail(error);
        if (series && series->Observe() != LevelSeries::Status::Running) break;
    }
    if (series) {
        if (!session.End(&error)) return Fail(error, 3);
        return FinishSeries(app, *series, shot);
    }
    std::printf("frames: %d, game seconds: %.2f, scene: %s, game state: %s\n", engine::Time::frameCount(),
                engine::Time::time(), engine::SceneManager::GetActiveScene().name.c_str(),
                engine::EnumName(ZELK::GameStateManager::State()).c_str());
    if (!session.End(&error)) return Fail(error, 3);
    if (shot.wanted() && !shot.done()) return Fail(shot.NeverTaken("the run ended before that frame"));
    return 0;
}

// The window's loop: plays from the first scene until the window closes (or --frames). `clock` paces it (null
// offscreen and headless); `tickItself` when the run keeps the fixed frame step, so the clock only paces.
// Runs without a window too, when a recording of it is played back headless.
int WindowLoop(engine::Application& app, const CommandLine& cl, RunSession& session, FrameClock* clock,
               bool tickItself) {
    std::string error;
    auto& render = engine::RenderService::Current();
    if (!LoadFirstScene(app, cl)) return 1;
    std::unique_ptr<Autoplayer> player = session.replaying() ? nullptr : StartAutoplay(cl);
    std::unique_ptr<LevelSeries> series = SeriesFor(cl);
    session.Begin(cl, Replay::Flow::Window);
    int shots = 0;
    const int lastFrame = cl.frames;
    const int shotFrame = cl.atFrame >= 0 ? cl.atFrame : lastFrame;
    Screenshot shot(cl);
    while (!app.quitRequested()) {
        if (app.loopPaused()) {
            render.PollEvents();
            if (clock) clock->Reset();  // the time away does not count
            SDL_Delay(30);
            continue;
        }
        if (shot.wanted() && engine::Time::frameCount() + 1 == shotFrame && !shot.Request(&error))
            return Fail(error);
        if (clock) {
            clock->Pace(app.targetFrameRate());
            if (tickItself) clock->Tick();
        }
        if (!StepChecked(app, &error)) return Fail(error);
        session.AfterFrame();
        if (!shot.Check(&error)) return Fail(error);
        if (series && series->Observe() != LevelSeries::Status::Running) break;
        if (engine::Input::GetKeyDown(engine::KeyCode::Escape)) app.Quit();
        if (engine::Input::GetKeyDown(engine::KeyCode::F12)) {
            std::string path =
                engine::persistentDataPath() + "/screenshot_" + std::to_string(++shots) + ".png";
            render.SaveScreenshot(path);
            engine::Log::Info("screenshot saved to " + path);
        }
        if (lastFrame >= 0 && engine::Time::frameCount() >= lastFrame) break;
    }
    if (!session.End(&error)) return Fail(error, 3);
    if (series) return FinishSeries(app, *series, shot);
    if (shot.wanted() && !shot.done()) return Fail(shot.NeverTaken("the window closed before that frame"));
    return 0;
}

// Before anything starts: a recording to play back fills in the flags it holds, and a data folder asked
// for by name must be usable.
bool PrepareRun(CommandLine& cl, RunSession& session, std::string* error) {
    if (!session.Prepare(cl, error)) return false;
    SetTerminalLevel(cl.logLevel);
    return cl.dataDir.empty() || DataFolderUsable(cl.dataDir, error);
}
}  // namespace

int RunHeadless(const CommandLine& given) {
    CommandLine cl = given;
    RunSession session;
    std::string error;
    if (!PrepareRun(cl, session, &error)) return Fail(error, 2);
    engine::Application app(OptionsFrom(cl, true));
    if (app.options().readOnlyStore)
        engine::Log::Info(
            "--level without --data-dir: the saved progress of this device is read, not changed");
    switch (session.flow(cl.level >= 0 && cl.frames < 0 ? Replay::Flow::Level : Replay::Flow::Frames)) {
        case Replay::Flow::Level:
            return PlayLevel(app, cl, session);
        case Replay::Flow::Frames:
            return StepFrames(app, cl, session);
        case Replay::Flow::Window:
            return WindowLoop(app, cl, session, nullptr, false);
    }
    return 1;
}

int RunWindow(const CommandLine& given) {
    CommandLine cl = given;
    RunSession session;
    std::string error;
    if (!PrepareRun(cl, session, &error)) return Fail(error, 2);
    engine::ApplicationOptions options = OptionsFrom(cl, false);
    // An offscreen run draws like a window but keeps the deterministic frame step; so do recordings and
    // their replays, in a window too.
    if (cl.offscreen || session.fixedStep()) options.headless = true;
    engine::Application app(options);
    auto& render = engine::RenderService::Current();
    if (!render.hasWindow()) {
        engine::WindowOptions w;
        w.offscreen = cl.offscreen;
        if (cl.offscreen) {
            w.width = cl.screenGiven ? cl.screenWidth : 540;
            w.height = cl.screenGiven ? cl.screenHeight : 960;
        }
        if (!render.OpenWindow(w, &error)) return Fail("lanesiege: cannot open a window: " + error);
    }
    // A replay plays on the recorded screen, whatever size the window has.
    if (session.replaying()) engine::InputService::Current().HoldScreenSize(cl.screenWidth, cl.screenHeight);
    FrameClock clock;
    // A window paces its frames; with the real clock the frame step follows it, with the fixed step the
    // clock only paces.
    const bool realClock = !cl.offscreen && !session.fixedStep();
    if (realClock) app.SetFrameClock([&clock] { return clock.Tick(); });
    FrameClock* pace = cl.offscreen ? nullptr : &clock;
    switch (session.flow(Replay::Flow::Window)) {
        case Replay::Flow::Level:
            return PlayLevel(app, cl, session, pace);
        case Replay::Flow::Frames:
            return StepFrames(app, cl, session);
        case Replay::Flow::Window:
            return WindowLoop(app, cl, session, pace, !realClock);
    }
    return 1;
}
