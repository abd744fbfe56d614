#include "zelk/gameplay/level_management/LevelMan.h"

#include <string>

#include "engine/core/Fields.h"
#include "engine/core/Scene.h"
#include "engine/storage/PublisherSdk.h"
#include "engine/storage/StorageService.h"
#include "zelk/extensions/DirectLog.h"

namespace ZELK {
namespace {
// (value mod count) for a non-negative result; 0 leaves the value unreduced.
int Wrap(int value, int count) {
    if (count == 0) return value;
    int r = value % count;
    return r < 0 ? r + (count < 0 ? -count : count) : r;
}
}  // namespace

int LevelMan::GetBuildIndexForLevelIndex(int i) {
    int t = TutorialLevelCount;
    int s = hasSplashScreen ? 1 : 0;
    if (t <= 0) return Wrap(i, levelCount) + s;
    if (i < t) return i + s;
    return t + s + Wrap(i - t, levelCount);
}

int LevelMan::GetMainGameContentIndex(int contentCount) const {
    int i = currentLevelIndex->value();
    if (i < TutorialLevelCount) return -1;
    return Wrap(i - TutorialLevelCount, contentCount);
}

int LevelMan::GetMainGameLevelIndex() const {
    int i = currentLevelIndex->value();
    return i < TutorialLevelCount ? -1 : i - TutorialLevelCount;
}

bool LevelMan::IsTutLevel() const { return currentLevelIndex->value() < TutorialLevelCount; }

void LevelMan::OnAwake() {
    engine::PublisherSdk& sdk = engine::StorageService::Current().sdk();
    engine::Ref<LevelMan> self(this);
    sdk.AddReadyListener([self] {
        if (LevelMan* m = self.get(); m && m->isSplashScreen) m->LoadLatest();
    });
    sdk.Initialize();
}

void LevelMan::LoadLevelContent(int index) {
    DirectLog::Debug("Was Here " + std::to_string(index) + "/" + std::to_string(levelCount) + " ", "$FF00FF");
    engine::SceneManager::LoadScene(index);
}

}  // namespace ZELK

ENGINE_COMPONENT(ZELK::LevelMan);
