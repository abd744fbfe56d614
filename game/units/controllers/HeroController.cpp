#include "game/units/controllers/HeroController.h"

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Text.h"
#include "game/Fireballs.h"
#include "game/GameController.h"
#include "game/LightningController.h"
#include "game/ShieldController.h"
#include "game/UpgradeProfile.h"
#include "game/units/controllers/HealthController.h"
#include "game/units/controllers/UnitController.h"
#include "game/units/controllers/UnitVisualController.h"
#include "zelk/extensions/ComponentExtender.h"

ENGINE_COMPONENT(HeroController);

namespace {
constexpr float kLevelUpDelay = 1.0f;
constexpr float kLeftoverDelay = 0.1f;
constexpr float kFloatyTextHeight = 3.5f;
}  // namespace

UnitVisualController* HeroController::PreLoad(UnitController& owner, HeroID heroID) {
    unit = &owner;
    ShowLevel();
    onLevelUp.Add(this, &HeroController::OnLevelUpChooseUpgrade);
    UnitVisualController* visuals = DressIn(heroID);
    upgradeTracks.clear();
    for (int t = static_cast<int>(UpgradeType::Damage); t <= static_cast<int>(UpgradeType::LifeSteal); ++t)
        upgradeTracks.push_back(UpgradeTrack{static_cast<UpgradeType>(t), 0});
    return visuals;
}

UnitVisualController* HeroController::DressIn(HeroID heroID) {
    size_t index = heroID == HeroID::Arthur ? 2 : (heroID == HeroID::Merlin ? 1 : 0);
    if (index >= visualObjects.size() || !visualObjects[index]) return nullptr;
    engine::GameObject* look = engine::Instantiate(*visualObjects[index].get(), &transform(), false);
    look->transform().SetLocalPosition(engine::Vector3::zero());
    look->transform().SetLocalRotation(engine::Quaternion::identity());
    look->transform().SetLocalScale(engine::Vector3::one());
    return look->GetComponentInChildren<UnitVisualController>(true);
}

void HeroController::ShowLevel() {
    if (engine::Text* t = LevelText.get()) t->text = std::to_string(_level);
}

void HeroController::EarnCoins(int amount) {
    UnitController* u = unit.get();
    bool player = u && u->isPlayer;
    int intake = amount;
    if (!player) {
        GameController* gc = GameController::Instance();
        float factor = gc ? gc->MatchSpawnData.XPReductionFactorAI : 1.0f;
        intake = static_cast<int>(static_cast<float>(amount) * factor);
    }
    if (player)
        if (GameController* gc = GameController::Instance())
            gc->GenerateFloatyTextAtPoint(std::to_string(intake),
                                          transform().position() + engine::Vector3(0, kFloatyTextHeight, 0),
                                          engine::Color(1, 1, 1, 1));
    TakeInExperience(intake);
    onXPgained.Invoke(intake);
}

// One intake raises at most one level; the leftover comes back 1.1 s later as an intake of its own.
void HeroController::TakeInExperience(int amount) {
    float needed = XPtoNextLevel();
    float total = static_cast<float>(_spareExperience) + static_cast<float>(amount);
    if (needed > total) {
        _spareExperience = static_cast<int>(total);
        onXPStateChanged.Invoke(static_cast<int>(total), static_cast<int>(needed), false);
        return;
    }
    float leftover = total - needed;
    _spareExperience = 0;
    onXPStateChanged.Invoke(static_cast<int>(needed), static_cast<int>(needed), false);
    ++_level;
    ShowLevel();
    if (engine::ParticleSystem* fx = LevelUp.get()) fx->Play();
    ZELK::ComponentExtender::Add_DelayedAct(
        this,
        [this, leftover] {
            onLevelUp.Invoke(_level);
            onXPStateChanged.Invoke(_spareExperience, static_cast<int>(XPtoNextLevel()), true);
            ZELK::ComponentExtender::Add_DelayedAct(
                this, [this, leftover] { TakeInExperience(static_cast<int>(leftover)); }, kLeftoverDelay);
        },
        kLevelUpDelay);
}

void HeroController::OnLevelUpChooseUpgrade(int) {
    UnitController* u = unit.get();
    if (!u || u->isPlayer) return;
    ZELK::ChancedList<UpgradeData> offers = GetUpgradeList();
    if (offers.IsEmpty()) return;
    GetUpgraded(offers.RollOneShot().type);
}

int HeroController::GetBountyForHeroDeath() const {
    UnitController* u = unit.get();
    int amount = (u ? u->baseBounty : 0) + xpPerLevel * _level;
    engine::Log::Routine("hero death bounty" + std::to_string(amount));
    return amount;
}

float HeroController::LifestealFractionAtLevel(int level) {
    return 0.1f * static_cast<float>(level) + (level > 0 ? 0.1f : 0.0f);
}

float HeroController::LifestealFractionCurrent() const {
    const UpgradeTrack* t = GetTrackOfUpgrade(UpgradeType::LifeSteal);
    return LifestealFractionAtLevel(t ? t->level : 0);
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

std::vector<UpgradeTrack> HeroController::UpgradeableTracks() const {
    std::vector<UpgradeTrack> out;
    for (const UpgradeTrack& t : upgradeTracks)
        if (t.Upgradeable()) out.push_back(t);
    return out;
}

ZELK::ChancedList<UpgradeData> HeroController::GetUpgradeList() const {
    ZELK::ChancedList<UpgradeData> list;
    GameController* gc = GameController::Instance();
    if (!gc || !gc->upgradeProfile) return list;
    for (const UpgradeData& entry : gc->upgradeProfile->allUpgrades) {
        const UpgradeTrack* track = GetTrackOfUpgrade(entry.type);
        list.Add(entry, track && track->Upgradeable() ? 1.0f : 0.0f);
    }
    return list;
}

void HeroController::GetUpgraded(UpgradeType type) {
    UpgradeTrack* track = GetTrackOfUpgrade(type);
    if (!track) return;
    ++track->level;
    UnitController* u = unit.get();
    switch (type) {
        case UpgradeType::Health:
            if (u && u->healthCon) u->healthCon->UpdateMaxHealth();
            break;
        case UpgradeType::MovementSpeed:
            if (u) u->UpgradeMovementSpeed();
            break;
        case UpgradeType::FireBall:
            if (!fireballcontroller && FireballTemplate) {
                engine::GameObject* ring = engine::Instantiate(*FireballTemplate.get());
                fireballcontroller = ring->GetComponent<Fireballs>();
            }
            if (Fireballs* ring = fireballcontroller.get()) ring->Reload(*this, track->level);
            break;
        case UpgradeType::ChainLightning:
            if (LightningController* l = lightningcontroller.get()) l->startjumping(*this);
            break;
        case UpgradeType::Shield:
            if (ShieldController* s = shieldController.get()) s->startShielding(*this);
            break;
        default:
            break;
    }
    onHeroUpgraded.Invoke(type);
}

void HeroController::ReloadHero() {
    if (!onRespawn.Empty()) onRespawn.Invoke(this);
}
