#pragma once
#include <string>

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "zelk/gameplay/level_management/GameLevelManager.h"

namespace engine {
class GameObject;
}

namespace ZELK {

// A level manager that places the current level's template, "Levels/{number}.json" under assets/
// (numbered from levelOffset), into the running scene instead of loading a scene. Each load requests the
// game state ReadyUp. Not used by the game.
class TemplateLevelMan : public GameLevelManager {
public:
    int levelCount = 1;           // [>= 1] level templates
    int levelOffset = 1;          // number of the first template
    bool isSplashScreen = false;  // declared for scenes; nothing reads it
    engine::Ref<engine::GameObject> levelInstance;

    template <class V>
    void Fields(V& v) {
        GameLevelManager::Fields(v);
        v("levelCount", levelCount, engine::Limit(0, 10000));
        v("levelOffset", levelOffset);
        v("isSplashScreen", isSplashScreen);
    }

    void Start() override;
    void OnDestroy() override;
    // levelIndex mod levelCount (0 with no templates).
    int GetBuildIndexForLevelIndex(int levelIndex) override;
    static std::string TemplatePath(int number);

protected:
    void LoadLevelContent(int index) override;

private:
    engine::Event<int>::Token loadedToken_ = 0;
};

}  // namespace ZELK
