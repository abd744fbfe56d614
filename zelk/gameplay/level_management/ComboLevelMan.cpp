#include "zelk/gameplay/level_management/ComboLevelMan.h"

#include <string>

#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "zelk/extensions/DirectLog.h"

namespace ZELK {

void ComboLevelMan::OnAwake() {
    gameSceneCount = static_cast<int>(levelsPerScene.size());
    totalLevelCount = 0;
    for (int n : levelsPerScene) totalLevelCount += n;
    SceneOffset = GetSceneIndex_OffsetForLevelIndex(currentLevelIndex->value()).offset;
    currentLevelIndex->onValueUpdated.Add(
        [this](int index) { SceneOffset = GetSceneIndex_OffsetForLevelIndex(index).offset; });
}

ComboLevelMan::SceneAndOffset ComboLevelMan::GetSceneIndex_OffsetForLevelIndex(int levelIndex) {
    // A total of 0 or less (every count 0, or negative counts) leaves no level to land on.
    if (gameSceneCount > 0 && totalLevelCount > 0) {
        int k = levelIndex % totalLevelCount;
        if (k < 0) k += totalLevelCount;
        int before = 0;
        for (int scene = 0; scene < gameSceneCount; ++scene) {
            int sum = before + levelsPerScene[static_cast<size_t>(scene)];
            if (sum > k) return {scene, k - before};
            before = sum;
        }
    }
    engine::Log::Error("Unknown Situation");
    return {0, 0};
}

int ComboLevelMan::GetBuildIndexForLevelIndex(int levelIndex) {
    return GetSceneIndex_OffsetForLevelIndex(levelIndex).sceneIndex;
}

void ComboLevelMan::LoadLevelContent(int index) {
    if (doLog)
        DirectLog::Debug("Was Here (" + std::to_string(index) + ", " + std::to_string(SceneOffset) + ") /" +
                             std::to_string(totalLevelCount) + " ",
                         logColor);
    engine::SceneManager::LoadScene(index + 1);
}

}  // namespace ZELK

ENGINE_COMPONENT(ZELK::ComboLevelMan);
