#pragma once
#include <vector>

#include "engine/core/Asset.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

class HeroController;
class UpgradeUIItem;

// Deals the upgrade cards at each level-up of the player's hero, while the game is paused; a tapped card
// upgrades the hero, closes the panel and resumes play. One per level scene, set when it wakes; the cards
// are copies of uiItemTemplate under spawnPoint, put away (inactive) when the panel closes and dealt
// again at the next level-up.
class UpgradePanelManager : public engine::Component {
public:
    static UpgradePanelManager* Instance();

    engine::Ref<engine::GameObject> root;
    engine::Ref<engine::GameObject> spawnPoint;
    engine::PrefabRef uiItemTemplate;
    std::vector<engine::Ref<UpgradeUIItem>> upgradeUIItems;

    template <class V>
    void Fields(V& v) {
        v("root", root);
        v("spawnPoint", spawnPoint);
        v("uiItemTemplate", uiItemTemplate);
    }

    bool IsOpen() const;
    void Load(HeroController& hero);
    void Unload();

    void Awake() override;

private:
    engine::GameObject* NextCard(size_t& kept, engine::GameObject& parent);
    bool IsKeptCard(const engine::GameObject& obj) const;
    std::vector<engine::Ref<engine::GameObject>> keptCards_;  // every card this panel made, in deal order
};
