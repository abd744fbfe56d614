#pragma once
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/ExecutionOrder.h"
#include "engine/core/Limit.h"
#include "engine/core/Math.h"
#include "zelk/gameplay/utility/HardData.h"

namespace ZELK {

// Keeps the persistent level indices, maps a level index to what must be loaded and loads it.
// Wakes first of all, exists once, survives scene loads. Subclasses differ only in the mapping.
class GameLevelManager : public engine::Component {
public:
    static constexpr int executionOrder = engine::ExecutionOrder::LevelManager;
    static constexpr int MAX_SCENE_COUNT = 1;
    // Highest level index kept: far past any player, and far enough from the int limit that index + 1
    // never overflows. Stored indices outside 0..kMaxLevelIndex are clamped on waking.
    static constexpr int kMaxLevelIndex = 999999;

    // Greater than 0: both indices become this number − 1 on waking, overriding stored progress.
    // [Limit: 0..kMaxLevelIndex + 1]
    int forceLevelNumber = 0;
    bool doLog = false;
    engine::Color logColor{1.0f, 0.92156863f, 0.015686275f, 1.0f};

    template <class V>
    void Fields(V& v) {
        v("forceLevelNumber", forceLevelNumber, engine::Limit(0, kMaxLevelIndex + 1));
        v("doLog", doLog);
        v("logColor", logColor);
    }

    static GameLevelManager* Instance();
    // Raised after a level load was started, with the displayed level number.
    static engine::Event<int> onLevelLoaded;
    // Set by the executable (--level) before the first scene loads; wins over the scene's value.
    static void OverrideForceLevelNumber(int levelNumber);

    // Created on waking under "CURRENT_LEVEL_INDEX" and "LAST_UNLOCKED_INDEX".
    std::unique_ptr<HardData<int>> currentLevelIndex;
    std::unique_ptr<HardData<int>> lastUnlockedIndex;

    int LevelNumberCurrent() const { return currentLevelIndex->value() + 1; }
    int LevelNumberLatest() const { return lastUnlockedIndex->value() + 1; }

    void SetTheNextLevelAsUnlocked();
    void LoadNext(bool forceUnlock);
    void LoadLevelOnIndex(int index);
    void LoadCurrent();
    void LoadLatest();
    void EvolveToNextLevel();
    static void OnRestartButtonClick();
    static void OnNextButtonClick_WithForceUnlock();

    void Awake() final;

    virtual int GetBuildIndexForLevelIndex(int levelIndex);

protected:
    virtual void OnAwake() {}
    virtual void LoadLevelContent(int index);

private:
    void SetCurrentLevelIndex(int updatedIndex);
    // Clamps a stored index into 0..kMaxLevelIndex, with a warning when it was outside.
    static void CheckStoredIndex(HardData<int>& index);
    void IncrementCurrentIndex();
    static const bool resetRegistered_;
};

}  // namespace ZELK
