#include "zelk/gameplay/level_management/LevelData.h"

namespace ZELK {

bool LevelData::isBonusLocked() {
    if (!isBonus) return false;
    if (!_bonusLockHD) _bonusLockHD = std::make_unique<HardData<bool>>("BONUS_LOCKED_" + id, true);
    return _bonusLockHD->value();
}

void LevelData::UnlockBonusLevel() {
    if (!_bonusLockHD) _bonusLockHD = std::make_unique<HardData<bool>>("BONUS_LOCKED_" + id, false);
    _bonusLockHD->SetValue(false);
}

}  // namespace ZELK
