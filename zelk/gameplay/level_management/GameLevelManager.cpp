#include "zelk/gameplay/level_management/GameLevelManager.h"

#include <algorithm>
#include <string>

#include "engine/core/Application.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "zelk/extensions/DirectLog.h"

namespace ZELK {

engine::Event<int> GameLevelManager::onLevelLoaded;

namespace {
struct LevelManagerState {
    engine::Ref<GameLevelManager> instance;
    int forcedLevelNumber = 0;
};
LevelManagerState& State() {
    static LevelManagerState s;
    return s;
}
void ReloadActiveScene() {
    engine::SceneManager::LoadScene(engine::SceneManager::GetActiveScene().buildIndex);
}
}  // namespace

const bool GameLevelManager::resetRegistered_ = [] {
    engine::Application::AddResetHook([] {
        State() = LevelManagerState{};
        onLevelLoaded.RemoveAll();
    });
    return true;
}();

GameLevelManager* GameLevelManager::Instance() { return State().instance.get(); }

void GameLevelManager::OverrideForceLevelNumber(int levelNumber) { State().forcedLevelNumber = levelNumber; }

void GameLevelManager::Awake() {
    if (GameLevelManager* live = State().instance.get(); live && live != this) {
        engine::Destroy(&gameObject());
        return;
    }
    State().instance = this;
    transform().SetParent(nullptr, true);
    engine::DontDestroyOnLoad(&gameObject());

    currentLevelIndex = std::make_unique<HardData<int>>("CURRENT_LEVEL_INDEX", 0);
    lastUnlockedIndex = std::make_unique<HardData<int>>("LAST_UNLOCKED_INDEX", 0);
    CheckStoredIndex(*currentLevelIndex);
    CheckStoredIndex(*lastUnlockedIndex);
    if (lastUnlockedIndex->value() < currentLevelIndex->value()) {
        engine::Log::Warning("GameLevelManager: stored LAST_UNLOCKED_INDEX " +
                             std::to_string(lastUnlockedIndex->value()) + " is below CURRENT_LEVEL_INDEX " +
                             std::to_string(currentLevelIndex->value()) + "; raised to match");
        lastUnlockedIndex->SetValue(currentLevelIndex->value());
    }

    int forced = State().forcedLevelNumber > 0 ? State().forcedLevelNumber : forceLevelNumber;
    if (forced > 0) {
        lastUnlockedIndex->SetValue(forced - 1);
        currentLevelIndex->SetValue(forced - 1);
    }
    OnAwake();
}

void GameLevelManager::CheckStoredIndex(HardData<int>& index) {
    int stored = index.value();
    int kept = std::clamp(stored, 0, kMaxLevelIndex);
    if (kept == stored) return;
    engine::Log::Warning("GameLevelManager: stored " + index.GetKey() + " " + std::to_string(stored) +
                         " is outside 0 to " + std::to_string(kMaxLevelIndex) + "; using " +
                         std::to_string(kept));
    index.SetValue(kept);
}

void GameLevelManager::SetCurrentLevelIndex(int updatedIndex) {
    currentLevelIndex->SetValue(std::clamp(updatedIndex, 0, kMaxLevelIndex));
    if (lastUnlockedIndex->value() < currentLevelIndex->value())
        lastUnlockedIndex->SetValue(currentLevelIndex->value());
}

void GameLevelManager::IncrementCurrentIndex() {
    SetCurrentLevelIndex(currentLevelIndex->value() + 1);
    if (doLog)
        DirectLog::Debug("incremented to " + std::to_string(currentLevelIndex->value()) +
                             " last: " + std::to_string(lastUnlockedIndex->value()),
                         logColor);
}

void GameLevelManager::SetTheNextLevelAsUnlocked() {
    if (lastUnlockedIndex->value() == currentLevelIndex->value())
        lastUnlockedIndex->SetValue(lastUnlockedIndex->value() + 1);
}

void GameLevelManager::LoadNext(bool forceUnlock) {
    if (!forceUnlock && lastUnlockedIndex->value() < currentLevelIndex->value() + 1) {
        engine::Log::Error(
            "Next level unlock not recorded. try forceUnlock=true if you dont plan to unlock manually ");
        return;
    }
    IncrementCurrentIndex();
    LoadLevelOnIndex(currentLevelIndex->value());
}

void GameLevelManager::LoadLevelOnIndex(int index) {
    SetCurrentLevelIndex(index);
    LoadLevelContent(GetBuildIndexForLevelIndex(index));
    onLevelLoaded.Invoke(LevelNumberCurrent());
}

void GameLevelManager::LoadCurrent() { LoadLevelOnIndex(currentLevelIndex->value()); }

void GameLevelManager::LoadLatest() { LoadLevelOnIndex(lastUnlockedIndex->value()); }

void GameLevelManager::EvolveToNextLevel() {
    IncrementCurrentIndex();
    if (doLog)
        DirectLog::Debug("levelEvolvedTo " + std::to_string(currentLevelIndex->value()) +
                             " last: " + std::to_string(lastUnlockedIndex->value()),
                         logColor);
}

void GameLevelManager::OnRestartButtonClick() {
    if (GameLevelManager* m = Instance())
        m->LoadCurrent();
    else
        ReloadActiveScene();
}

void GameLevelManager::OnNextButtonClick_WithForceUnlock() {
    if (GameLevelManager* m = Instance())
        m->LoadNext(true);
    else
        ReloadActiveScene();
}

int GameLevelManager::GetBuildIndexForLevelIndex(int) {
    engine::Log::Error("Max scene count is capped at " + std::to_string(MAX_SCENE_COUNT));
    return 0;
}

void GameLevelManager::LoadLevelContent(int index) { engine::SceneManager::LoadScene(index); }

}  // namespace ZELK
ENGINE_COMPONENT(ZELK::GameLevelManager);
