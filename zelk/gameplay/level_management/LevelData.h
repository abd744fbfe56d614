#pragma once
#include <memory>
#include <string>

#include "zelk/gameplay/utility/HardData.h"

namespace ZELK {

class ILevelDataContainer;

// One level of the catalogue: its identifier (its scene is "Level_{id}"), objective text, and for a
// bonus level a lock kept under "BONUS_LOCKED_{id}", created on first use. A copy reads the lock afresh.
class LevelData {
public:
    // The container an editing tool works on; no game operation reads it.
    static inline ILevelDataContainer* currentFocus = nullptr;

    bool enabled = true;
    bool isBonus = false;
    std::string id;
    std::string objectiveText;

    template <class V>
    void Fields(V& v) {
        v("enabled", enabled);
        v("isBonus", isBonus);
        v("id", id);
        v("objectiveText", objectiveText);
    }

    LevelData() = default;
    LevelData(const LevelData& o)
        : enabled(o.enabled), isBonus(o.isBonus), id(o.id), objectiveText(o.objectiveText) {}
    LevelData& operator=(const LevelData& o) {
        enabled = o.enabled;
        isBonus = o.isBonus;
        id = o.id;
        objectiveText = o.objectiveText;
        _bonusLockHD.reset();
        return *this;
    }
    LevelData(LevelData&&) = default;
    LevelData& operator=(LevelData&&) = default;

    std::string sceneName() const { return "Level_" + id; }
    // False for a level that is not a bonus level; a bonus level stays locked until unlocked.
    bool isBonusLocked();
    void UnlockBonusLevel();

private:
    std::unique_ptr<HardData<bool>> _bonusLockHD;
};

}  // namespace ZELK
