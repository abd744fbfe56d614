#include "game/UpgradeUIItem.h"

#include <cmath>

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/GameController.h"
#include "game/UpgradePanelManager.h"
#include "game/units/controllers/HeroController.h"
#include "game/units/controllers/UnitController.h"

ENGINE_COMPONENT(UpgradeUIItem);

namespace {
std::string Whole(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.0f", static_cast<double>(v));
    return buf;
}

std::string Replace(std::string text, const std::string& value) {
    size_t at = text.find("{0}");
    return at == std::string::npos ? text : text.replace(at, 3, value);
}
}  // namespace

std::string UpgradeUIItem::DescriptionFor(const HeroController& hero, UpgradeType type, int L) {
    const UnitController* u = hero.unit.get();
    const UpgradeTrack* track = hero.GetTrackOfUpgrade(type);
    switch (type) {
        case UpgradeType::Damage:
            return "Increases your attack damage by  " +
                   Whole(u ? u->GetTotalDamage(true) - u->GetTotalDamage(false) : 0);
        case UpgradeType::AttackSpeed:
            return "Increase your attack speed by " +
                   Whole(track ? (track->BonusFractionAtNextLevel() - track->BonusFraction()) * 100.0f : 0) +
                   "%";
        case UpgradeType::Health:
            return "Increase your health by " +
                   Whole(u ? u->GetTotalHealth(true) - u->GetTotalHealth(false) : 0);
        case UpgradeType::MovementSpeed: {
            float gain = u ? (u->GetTotalMS(true).first - u->GetTotalMS(false).first) * 100.0f : 0.0f;
            return "Increase your movement speed by " +
                   std::to_string(static_cast<int>(std::nearbyint(gain)));
        }
        case UpgradeType::FireBall:
            return Replace("{0} orbiting fireball to hurt your enemies", std::to_string(L + 1));
        case UpgradeType::ChainLightning:
            return Replace("A lightning that jumps between {0} enemies", std::to_string(L + 3));
        case UpgradeType::FrostSlow:
            return Replace("Slows enemy movement when attacked by {0}%",
                           std::to_string(static_cast<int>(static_cast<float>(L + 1) * 0.12f * 100.0f)));
        case UpgradeType::Shield:
            return Replace("Stops a single attack every {0} seconds",
                           std::to_string(static_cast<int>(6 - (L + 1))));
        case UpgradeType::LifeSteal:
            return Replace(
                "Heals player for {0} % of damage dealt",
                std::to_string(static_cast<int>(HeroController::LifestealFractionAtLevel(L + 1) * 100.0f)));
    }
    return {};
}

void UpgradeUIItem::Load(HeroController& forHero, const UpgradeData& data) {
    hero = &forHero;
    udata = data;
    if (engine::Image* i = icon.get()) i->picture = engine::PictureRef(data.icon);
    const UpgradeTrack* track = forHero.GetTrackOfUpgrade(data.type);
    utrack = track ? *track : UpgradeTrack{data.type, 0};
    if (engine::Text* t = levelText.get()) t->text = "Lv. " + std::to_string(utrack.level + 1);
    if (engine::Text* t = Name.get()) t->text = data.Name;
    if (engine::GameObject* badge = upgradeableIcon.get())
        badge->SetActive(data.upgradelimit <= 0 || utrack.level >= 1);
    if (engine::Text* t = Description.get()) t->text = DescriptionFor(forHero, data.type, utrack.level);
    if (engine::Button* b = purchaseButton.get()) {
        b->onClick.RemoveAll();
        b->onClick.Add([this] { Purchase(); });
        b->interactable = false;
    }
    dealtAt_ = engine::Time::realtimeSinceStartup();
}

void UpgradeUIItem::Update() {
    engine::Button* b = purchaseButton.get();
    if (b && !b->interactable && engine::Time::realtimeSinceStartup() - dealtAt_ >= kTapGuard)
        b->interactable = true;
}

void UpgradeUIItem::Purchase() {
    HeroController* h = hero.get();
    UpgradeType type = udata.type;
    UpgradePanelManager* panel = UpgradePanelManager::Instance();
    if (h) h->GetUpgraded(type);
    if (panel) panel->Unload();
    if (GameController* gc = GameController::Instance()) gc->GamePauseControl(false);
}
