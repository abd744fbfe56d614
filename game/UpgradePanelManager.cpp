#include "game/UpgradePanelManager.h"

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/GameController.h"
#include "game/UpgradeProfile.h"
#include "game/UpgradeUIItem.h"
#include "game/units/controllers/HeroController.h"

ENGINE_COMPONENT(UpgradePanelManager);

namespace {
engine::Ref<UpgradePanelManager> g_instance;
}

UpgradePanelManager* UpgradePanelManager::Instance() { return g_instance.get(); }

void UpgradePanelManager::Awake() {
    if (engine::GameObject* r = root.get()) r->SetActive(false);
    g_instance = this;
}

bool UpgradePanelManager::IsOpen() const {
    engine::GameObject* r = root.get();
    return r && r->activeSelf();
}

void UpgradePanelManager::Load(HeroController& hero) {
    if (engine::GameObject* r = root.get()) r->SetActive(true);
    GameController* gc = GameController::Instance();
    if (gc && gc->upgradeProfile && engine::Log::RoutineHeard())
        engine::Log::Routine(engine::internal::WriteValue(*gc->upgradeProfile.get()).dump());
    ZELK::ChancedList<UpgradeData> offers = hero.GetUpgradeList();
    int cards = gc ? gc->numberofcardsperlevel : 3;
    engine::GameObject* parent = spawnPoint.get();
    // Only the hand on the table: the cards of earlier deals are put away or gone.
    upgradeUIItems.clear();
    size_t kept = 0;
    for (int i = 0; i < cards && uiItemTemplate && parent; ++i) {
        if (offers.IsEmpty()) break;
        UpgradeData entry = offers.RollOneShot();
        engine::GameObject* card = NextCard(kept, *parent);
        UpgradeUIItem* item = card->GetComponent<UpgradeUIItem>();
        if (!item) continue;
        item->Load(hero, entry);
        upgradeUIItems.emplace_back(item);
    }
}

// The next card put away at an earlier deal, in the order they were dealt, or a new copy of the template.
engine::GameObject* UpgradePanelManager::NextCard(size_t& kept, engine::GameObject& parent) {
    while (kept < keptCards_.size()) {
        engine::GameObject* card = keptCards_[kept++].get();
        if (card && !card->activeSelf() && card->transform().parent() == &parent.transform()) {
            card->SetActive(true);
            return card;
        }
    }
    engine::GameObject* card = engine::Instantiate(*uiItemTemplate.get(), &parent.transform(), false);
    keptCards_.emplace_back(card);
    ++kept;
    return card;
}

bool UpgradePanelManager::IsKeptCard(const engine::GameObject& obj) const {
    for (const auto& card : keptCards_)
        if (card.get() == &obj) return true;
    return false;
}

void UpgradePanelManager::Unload() {
    if (engine::GameObject* parent = spawnPoint.get()) {
        const std::vector<engine::Transform*>& children = parent->transform().children();
        // Backwards, as putting a card away or destroying anything else under the point leaves the
        // earlier ones where they are.
        for (size_t i = children.size(); i-- > 0;) {
            if (i >= children.size()) continue;
            engine::GameObject& child = children[i]->gameObject();
            if (IsKeptCard(child))
                child.SetActive(false);
            else
                engine::Destroy(&child);
        }
    }
    if (engine::GameObject* r = root.get()) r->SetActive(false);
}
