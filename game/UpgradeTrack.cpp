#include "game/UpgradeTrack.h"

#include "game/GameController.h"
#include "game/UpgradeProfile.h"

namespace {
const UpgradeProfile* Catalogue() {
    GameController* gc = GameController::Instance();
    return gc && gc->upgradeProfile ? gc->upgradeProfile.get() : nullptr;
}
}  // namespace

float UpgradeTrack::BonusFraction() const {
    const UpgradeProfile* p = Catalogue();
    return p ? p->TotalBonusAtLevel(type, level) : 0.0f;
}

float UpgradeTrack::BonusFractionAtNextLevel() const {
    const UpgradeProfile* p = Catalogue();
    return p ? p->TotalBounsAtNextLevel(type, level) : 0.0f;
}

bool UpgradeTrack::Upgradeable() const {
    const UpgradeProfile* p = Catalogue();
    return p && p->IsUpgradeable(type, level);
}
