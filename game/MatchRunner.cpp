/*
 * Drives a level from loading to a summary without any screen input. Run calls Load and then Play;
 * Play steps the application while the state is Game and ends in Summarize, which reads the live
 * state and team counters. Load, Play and Summarize can also be called one by one, but the level
 * must be loaded before Play.
 */
#include "game/MatchRunner.h"

#include <algorithm>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "game/GameController.h"
#include "game/TeamController.h"
#include "game/units/CombatProfile.h"
#include "game/units/controllers/HeroController.h"
#include "game/units/controllers/UnitController.h"
#include "zelk/gameplay/level_management/LevelMan.h"
#include "zelk/gameplay/state_management/GameStateManager.h"

namespace {
using ZELK::GameState;
using ZELK::GameStateManager;

// A missing team gives the default counts. Alive counts each unit reference that still resolves,
// while structures must also have isAlive set.
MatchSummary::Team TeamSummary(const TeamController* t) {
    MatchSummary::Team s;
    if (!t) return s;
    s.waves = t->waveID;
    s.spawned = t->joined;
    s.killed = t->died;
    for (const auto& r : t->units)
        if (UnitController* u = r.get()) {
            ++s.alive;
            if (u->isStructure && u->isAlive) ++s.structures;
        }
    return s;
}

// Appends to the list, so the caller's order of calls sets the order of teams. Entries without a
// unit or hero controller are skipped, and upgrades above level 0 are joined as type:level pairs
// with commas.
void AddHeroes(const TeamController* t, std::vector<MatchSummary::Hero>& out) {
    if (!t) return;
    for (const auto& r : t->heroes) {
        UnitController* u = r.get();
        HeroController* h = u ? u->heroCon.get() : nullptr;
        if (!h) continue;
        MatchSummary::Hero s;
        s.name = u->combatProfile ? engine::EnumName(u->combatProfile->heroID) : "?";
        s.team = t->teamID == TeamID::BLUE ? "blue" : "red";
        s.level = h->_level;
        s.kills = h->kills;
        s.deaths = h->deaths;
        for (const UpgradeTrack& track : h->upgradeTracks)
            if (track.level > 0)
                s.upgrades += (s.upgrades.empty() ? "" : ",") + engine::EnumName(track.type) + ":" +
                              std::to_string(track.level);
        if (s.upgrades.empty()) s.upgrades = "none";
        out.push_back(s);
    }
}
}  // namespace

bool MatchRunner::Load(engine::Application& app, const Options& options, std::string* error) {
    auto* manager = dynamic_cast<ZELK::LevelMan*>(ZELK::GameLevelManager::Instance());
    bool made = false;
    if (!manager) {
        engine::GameObject* holder = engine::GameObject::Create("Level Manager");
        // Kept inactive while its fields are filled in, so that activation finds them complete.
        holder->SetActive(false);
        manager = holder->AddComponent<ZELK::LevelMan>();
        manager->levelCount = 6;
        manager->TutorialLevelCount = 4;
        manager->hasSplashScreen = true;
        // The forced number counts from 1 while the index counts from 0: index 4 becomes number 5.
        manager->forceLevelNumber = options.levelIndex + 1;
        holder->SetActive(true);
        made = true;
    }
    int buildIndex = manager->GetBuildIndexForLevelIndex(options.levelIndex);
    bool loaded = false;
    // An index outside the build's scene list is not tried and falls through to the error below.
    if (buildIndex >= 0 && buildIndex < engine::SceneManager::sceneCountInBuildSettings()) {
        if (made) {
            loaded = engine::SceneManager::LoadSceneNow(buildIndex);
        } else {
            // The level manager of a running game keeps its own index; the load lands at the end of the
            // frame.
            manager->LoadLevelOnIndex(options.levelIndex);
            app.Step();
            // LoadLevelOnIndex gives no result here, so success is judged by which scene is active
            // after the step.
            loaded = engine::SceneManager::GetActiveScene().buildIndex == buildIndex;
        }
    }
    if (!loaded) {
        if (error)
            *error = "level index " + std::to_string(options.levelIndex) + " (build scene " +
                     std::to_string(buildIndex) + ") could not be loaded; see the log";
        return false;
    }
    return true;
}

MatchSummary MatchRunner::Summarize(float gameSeconds, int frames) {
    MatchSummary s;
    switch (GameStateManager::State()) {
        case GameState::Success:
            s.result = MatchSummary::Result::Success;
            break;
        case GameState::Fail:
            s.result = MatchSummary::Result::Fail;
            break;
        // Covers all other states, so a run stopped while still in Game, by the time limit or by
        // keepPlaying, is reported as a timeout.
        default:
            s.result = MatchSummary::Result::Timeout;
            break;
    }
    s.gameSeconds = gameSeconds;
    s.frames = frames;
    // Without a game controller the team counts and hero list keep their defaults. Blue heroes are
    // listed before red ones.
    if (GameController* gc = GameController::Instance()) {
        s.blue = TeamSummary(gc->TeamOf(TeamID::BLUE));
        s.red = TeamSummary(gc->TeamOf(TeamID::RED));
        AddHeroes(gc->TeamOf(TeamID::BLUE), s.heroes);
        AddHeroes(gc->TeamOf(TeamID::RED), s.heroes);
    }
    return s;
}

MatchSummary MatchRunner::Play(engine::Application& app, const Options& options) {
    // The first frame runs the game state's initial switches; play is requested after it.
    app.Step();
    // A level in another state is left alone; if it is not in Game by the loop below, no frame of
    // play is stepped.
    if (options.startPlay && GameStateManager::State() == GameState::ReadyUp)
        GameStateManager::RequestSwitch(GameState::Game);
    float start = engine::Time::time();
    int frames = 0;
    // A paused game (time scale 0) would never reach the limit: frames are capped as well.
    const double step = app.options().frameStep > 0 ? app.options().frameStep : 1.0 / 60.0;
    // Allows four times the frames the limit needs: 900 s at 1/60 s per frame gives 216001. The
    // upper bound of 2e9 keeps the int frame counter from overflowing.
    const double frameCap = std::min(options.maxGameSeconds / step * 4 + 1, 2.0e9);
    while (GameStateManager::State() == GameState::Game &&
           engine::Time::time() - start < options.maxGameSeconds && frames < frameCap) {
        // Asked before beforeFrame, so that callback runs only for frames that are then stepped.
        // Both may be empty, and calling an empty std::function would throw.
        if (options.keepPlaying && !options.keepPlaying()) break;
        // The counter rises after the step, so the coming frame is frames + 1.
        if (options.beforeFrame) options.beforeFrame(frames + 1);
        app.Step();
        ++frames;
    }
    return Summarize(engine::Time::time() - start, frames);
}

MatchSummary MatchRunner::Run(engine::Application& app, const Options& options, std::string* error) {
    if (!Load(app, options, error)) return MatchSummary{};
    return Play(app, options);
}
