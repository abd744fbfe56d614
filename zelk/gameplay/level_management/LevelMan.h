#pragma once
#include "zelk/gameplay/level_management/GameLevelManager.h"

namespace ZELK {

// The game's level manager: a splash scene, TutorialLevelCount tutorial scenes played once, then
// levelCount main-game scenes repeating in a loop. Starts the publisher SDK.
class LevelMan : public GameLevelManager {
public:
    int levelCount = 0;
    // On the splash scene's manager: load the latest level once the publisher SDK is ready.
    bool isSplashScreen = false;
    int TutorialLevelCount = 4;
    bool hasSplashScreen = true;

    template <class V>
    void Fields(V& v) {
        GameLevelManager::Fields(v);
        v("levelCount", levelCount, engine::Limit(0, 10000));
        v("isSplashScreen", isSplashScreen);
        v("TutorialLevelCount", TutorialLevelCount, engine::Limit(-10000, 10000));
        v("hasSplashScreen", hasSplashScreen);
    }

    int GetBuildIndexForLevelIndex(int levelIndex) override;
    // −1 during the tutorial, else (index − T) mod contentCount: cycles a list of per-level content.
    int GetMainGameContentIndex(int contentCount) const;
    // −1 during the tutorial, else index − T.
    int GetMainGameLevelIndex() const;
    bool IsTutLevel() const;

protected:
    void OnAwake() override;
    void LoadLevelContent(int index) override;
};

}  // namespace ZELK
