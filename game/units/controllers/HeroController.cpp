#include "game/units/controllers/HeroController.h"

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/GameController.h"
#include "game/seams/ILightning.h"
#include "game/seams/IShield.h"
#include "game/seams/Seam.h"
#include "game/units/controllers/UnitController.h"
#include "game/units/controllers/UnitVisualController.h"

ENGINE_COMPONENT(HeroController);

UnitVisualController* HeroController::PreLoad(UnitController& owner, HeroID heroID) {
    unit = &owner;
    size_t index = heroID == HeroID::Arthur ? 2 : (heroID == HeroID::Merlin ? 1 : 0);
    UnitVisualController* visuals = nullptr;
    if (index < visualObjects.size() && visualObjects[index]) {
        engine::GameObject* look = engine::Instantiate(*visualObjects[index].get(), &transform(), false);
        look->transform().SetLocalPosition(engine::Vector3::zero());
        look->transform().SetLocalRotation(engine::Quaternion::identity());
        look->transform().SetLocalScale(engine::Vector3::one());
        visuals = look->GetComponentInChildren<UnitVisualController>(true);
    }
    upgradeTracks.clear();
    for (int t = static_cast<int>(UpgradeType::Damage); t <= static_cast<int>(UpgradeType::LifeSteal); ++t)
        upgradeTracks.push_back(UpgradeTrack{static_cast<UpgradeType>(t), 0});
    return visuals;
}

void HeroController::EarnCoins(int amount) {
    UnitController* u = unit.get();
    int intake = amount;
    if (!u || !u->isPlayer) {
        GameController* gc = GameController::Instance();
        float factor = gc ? gc->MatchSpawnData.XPReductionFactorAI : 1.0f;
        intake = static_cast<int>(static_cast<float>(amount) * factor);
    }
    onXPgained.Invoke(intake);
}

int HeroController::GetBountyForHeroDeath() const {
    UnitController* u = unit.get();
    int amount = (u ? u->baseBounty : 0) + xpPerLevel * _level;
    engine::Log::Routine("hero death bounty" + std::to_string(amount));
    return amount;
}

const UpgradeTrack* HeroController::GetTrackOfUpgrade(UpgradeType type) const {
    for (const UpgradeTrack& t : upgradeTracks)
        if (t.type == type) return &t;
    return nullptr;
}

UpgradeTrack* HeroController::GetTrackOfUpgrade(UpgradeType type) {
    for (UpgradeTrack& t : upgradeTracks)
        if (t.type == type) return &t;
    return nullptr;
}

float HeroController::LifestealFractionAtLevel(int level) {
    return 0.1f * static_cast<float>(level) + (level > 0 ? 0.1f : 0.0f);
}

float HeroController::LifestealFractionCurrent() const {
    const UpgradeTrack* t = GetTrackOfUpgrade(UpgradeType::LifeSteal);
    return LifestealFractionAtLevel(t ? t->level : 0);
}

void HeroController::ReloadHero() {
    if (!onRespawn.Empty()) onRespawn.Invoke(this);
}

IShield* HeroController::Shield() const { return As<IShield>(shieldController); }
ILightning* HeroController::Lightning() const { return As<ILightning>(lightningcontroller); }
