#pragma once
#include <vector>

#include "zelk/gameplay/level_management/GameLevelManager.h"

namespace ZELK {

// A level manager whose level scenes hold several levels each (levelsPerScene, in scene order); the
// level sequence repeats after the last level of the last scene. Scene 0 of the build is not a level
// scene. Not used by the game.
class ComboLevelMan : public GameLevelManager {
public:
    struct SceneAndOffset {
        int sceneIndex = 0;  // among the level scenes; the build index is one more
        int offset = 0;      // position of the level inside its scene
    };

    bool isSplashScreen = false;  // declared for scenes; nothing reads it
    std::vector<int> levelsPerScene;
    int gameSceneCount = 0;   // entries of levelsPerScene, set on waking
    int totalLevelCount = 0;  // their sum, set on waking
    int SceneOffset = -1;     // offset of the current level, kept up to date

    template <class V>
    void Fields(V& v) {
        GameLevelManager::Fields(v);
        v("isSplashScreen", isSplashScreen);
        v("levelsPerScene", levelsPerScene);
    }

    // "Unknown Situation" and (0, 0) when no scene holds a level.
    SceneAndOffset GetSceneIndex_OffsetForLevelIndex(int levelIndex);
    int GetBuildIndexForLevelIndex(int levelIndex) override;

protected:
    void OnAwake() override;
    void LoadLevelContent(int index) override;
};

}  // namespace ZELK
