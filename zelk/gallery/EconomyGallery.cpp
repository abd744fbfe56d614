#include "zelk/gallery/EconomyGallery.h"

#include <cmath>

#include "engine/core/Fields.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "zelk/extensions/MathExtender.h"
#include "zelk/gameplay/economy/Currency.h"
#include "zelk/gameplay/economy/TimeManager.h"
#include "zelk/gameplay/economy/TimedItem.h"
#include "zelk/gameplay/level_management/BuildSceneOrganizer.h"

namespace ZELK {

namespace {
std::string Coins(double amount) {
    return MathExtender::IdleFormatter(amount) + (amount == 1 ? " coin" : " coins");
}
}  // namespace

EconomyGallery::EconomyGallery() = default;
EconomyGallery::~EconomyGallery() = default;

void EconomyGallery::Awake() {
    chest_ = std::make_unique<TimedItem>(chestKey, chestPeriod, TimeManager::ticks());
}

void EconomyGallery::OnEnable() {
    if (engine::Button* b = spendButton.get()) spendToken_ = b->onClick.Add([this] { Spend(); });
    if (engine::Button* b = earnButton.get()) earnToken_ = b->onClick.Add([this] { Earn(); });
    if (engine::Button* b = claimButton.get()) claimToken_ = b->onClick.Add([this] { Claim(); });
}

void EconomyGallery::OnDisable() {
    if (engine::Button* b = spendButton.get()) b->onClick.Remove(spendToken_);
    if (engine::Button* b = earnButton.get()) b->onClick.Remove(earnToken_);
    if (engine::Button* b = claimButton.get()) b->onClick.Remove(claimToken_);
}

void EconomyGallery::Update() {
    ShowChest();
    ShowCatalogue();
}

void EconomyGallery::Spend() {
    const std::string amount = MathExtender::IdleFormatter(spendAmount);
    ShowStatus(Currency::Spend(spendAmount) ? "Spent " + amount + " coins"
                                            : "Not enough coins for " + amount);
}

void EconomyGallery::Earn() {
    Currency::Earn(earnAmount);
    ShowStatus("Earned " + Coins(earnAmount));
}

void EconomyGallery::Claim() {
    double paid = std::floor(chest_->ClaimAndReset() * chestReward);
    Currency::Earn(paid);
    ShowStatus("The chest paid " + Coins(paid));
}

void EconomyGallery::ShowStatus(const std::string& text) {
    if (engine::Text* t = statusText.get()) t->text = text;
}

void EconomyGallery::ShowChest() {
    engine::Text* t = chestText.get();
    if (!t) return;
    if (chest_->IsReadyToClaim()) {
        t->text = "Chest ready: claim " + Coins(chestReward);
        return;
    }
    int percent = static_cast<int>(std::floor(std::fmax(chest_->ProgressMade(), 0.0f) * 100));
    t->text = "Chest opens in " + chest_->TimeRemaining_String() + " (" + std::to_string(percent) + "%)";
}

void EconomyGallery::ShowCatalogue() {
    engine::Text* t = catalogueText.get();
    BuildSceneOrganizer* organizer = BuildSceneOrganizer::Instance();
    if (!t || !organizer) return;
    if (BuildSceneOrganizer::awaitingStart()) {
        t->text = "Reading the level table...";
        return;
    }
    if (organizer->levels.size() == shownLevels_) return;
    shownLevels_ = organizer->levels.size();
    std::string text;
    for (LevelData& level : organizer->levels) {
        text += level.sceneName();
        if (level.isBonus) text += level.isBonusLocked() ? " (bonus, locked)" : " (bonus)";
        text += ": " + level.objectiveText + "\n";
    }
    t->text = text.empty() ? "No levels" : text;
}

}  // namespace ZELK

ENGINE_COMPONENT(ZELK::EconomyGallery);
