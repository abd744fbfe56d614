#include "zelk/gameplay/level_management/TemplateLevelMan.h"

#include <string>

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/LoadError.h"
#include "engine/core/Log.h"
#include "zelk/extensions/DirectLog.h"
#include "zelk/gameplay/state_management/GameStateManager.h"

namespace ZELK {

void TemplateLevelMan::Start() {
    if (Instance() != this) return;
    loadedToken_ = onLevelLoaded.Add([](int) { GameStateManager::RequestSwitch(GameState::ReadyUp); });
    LoadLatest();
}

void TemplateLevelMan::OnDestroy() {
    if (loadedToken_) onLevelLoaded.Remove(loadedToken_);
}

int TemplateLevelMan::GetBuildIndexForLevelIndex(int levelIndex) {
    if (levelCount <= 0) return 0;
    int k = levelIndex % levelCount;
    return k < 0 ? k + levelCount : k;
}

std::string TemplateLevelMan::TemplatePath(int number) {
    return "Levels/" + std::to_string(number) + ".json";
}

void TemplateLevelMan::LoadLevelContent(int index) {
    DirectLog::Debug("Was Here " + std::to_string(index) + "/" + std::to_string(levelCount) + " ", "$FF00FF");
    if (engine::GameObject* old = levelInstance.get()) engine::Destroy(old);
    levelInstance = nullptr;
    engine::PrefabRef level;
    try {
        level = engine::PrefabRef::Load(TemplatePath(index + levelOffset));
    } catch (const engine::LoadError& e) {
        engine::Log::Error(e.what());
        return;
    }
    levelInstance = engine::Instantiate(*level.get());
}

}  // namespace ZELK

ENGINE_COMPONENT(ZELK::TemplateLevelMan);
