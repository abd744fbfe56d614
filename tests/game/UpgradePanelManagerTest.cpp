#include <gmock/gmock.h>

#include <set>
#include <string>

#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/BattleFixture.h"
#include "game/PlayerHeroTracker.h"
#include "game/UpgradePanelManager.h"
#include "game/UpgradeUIItem.h"
#include "game/units/controllers/PlayerHeroInput.h"

namespace {

// The player's hero with the nine-upgrade catalogue (three levels each), the game's card template and a
// hero tracker that opens the panel at a level-up.
class UpgradeCards : public Battle {
protected:
    void SetUp() override {
        Battle::SetUp();
        catalogue = UseCatalogue(0.1f, 3);
        engine::GameObject* root = engine::GameObject::Create("Panel", &level->transform());
        engine::GameObject* cards = engine::GameObject::Create("Cards", &root->transform());
        panel = root->AddComponent<UpgradePanelManager>();
        panel->root = root;
        panel->spawnPoint = cards;
        panel->uiItemTemplate = engine::PrefabRef::Load("templates/ui/upgrade_card.json");
        UnitSpec spec = Structure(MakeProfile("Hero", 300, 40));
        spec.hero = true;
        player = Unit(blue, {0, 0, -10}, spec);
        player->isPlayer = true;
        player->gameObject().AddComponent<PlayerHeroInput>();
        engine::GameObject::Create("Tracker", &level->transform())->AddComponent<PlayerHeroTracker>();
        Wake();
        hero = player->heroCon.get();
        hero->PreLoad(*player, HeroID::Robin);
        player->GetComponent<PlayerHeroInput>()->Init(*player);
    }
    std::vector<UpgradeUIItem*> Dealt() const {
        std::vector<UpgradeUIItem*> out;
        for (const auto& r : panel->upgradeUIItems)
            if (UpgradeUIItem* item = r.get()) out.push_back(item);
        return out;
    }
    void RealSeconds(float seconds) {
        float until = engine::Time::realtimeSinceStartup() + seconds;
        while (engine::Time::realtimeSinceStartup() < until) app->Step();
    }

    UpgradeProfile* catalogue = nullptr;
    UpgradePanelManager* panel = nullptr;
    UnitController* player = nullptr;
    HeroController* hero = nullptr;
};

TEST_F(UpgradeCards, ALevelOneHeroIsDealtThreeDifferentCardsEachForLevelOne) {
    panel->Load(*hero);
    std::vector<UpgradeUIItem*> cards = Dealt();
    ASSERT_EQ(cards.size(), 3u);
    std::set<UpgradeType> types;
    for (UpgradeUIItem* c : cards) {
        types.insert(c->udata.type);
        EXPECT_EQ(c->levelText->text, "Lv. 1");
        EXPECT_EQ(c->Name->text, c->udata.Name);
    }
    EXPECT_EQ(types.size(), 3u);
    EXPECT_TRUE(panel->IsOpen());
}

TEST_F(UpgradeCards, WithTwoTypesLeftTheThirdCardIsTheFirstEntryAtItsLimit) {
    for (UpgradeTrack& t : hero->upgradeTracks)
        if (t.type != UpgradeType::Shield && t.type != UpgradeType::LifeSteal) t.level = 3;
    panel->Load(*hero);
    std::vector<UpgradeUIItem*> cards = Dealt();
    ASSERT_EQ(cards.size(), 3u);
    std::set<UpgradeType> first{cards[0]->udata.type, cards[1]->udata.type};
    EXPECT_EQ(first, (std::set<UpgradeType>{UpgradeType::Shield, UpgradeType::LifeSteal}));
    EXPECT_EQ(cards[2]->udata.type, UpgradeType::Damage);
}

TEST_F(UpgradeCards, ALevelUpInPlayPausesTheGameUntilACardIsTaken) {
    Play();
    Frames(2);
    hero->EarnCoins(20);
    // The level-up comes a second later and stops the clock; frames go on.
    for (int i = 0; i < 120 && engine::Time::timeScale() > 0.0f; ++i) app->Step();
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.0f);
    ASSERT_TRUE(panel->IsOpen());
    std::vector<UpgradeUIItem*> cards = Dealt();
    ASSERT_EQ(cards.size(), 3u);
    EXPECT_FALSE(cards[0]->purchaseButton->interactable) << "a card can be taken only after a moment";
    float paused = engine::Time::time();
    RealSeconds(UpgradeUIItem::kTapGuard + 0.05f);
    EXPECT_FLOAT_EQ(engine::Time::time(), paused) << "the game stands still while the cards show";
    ASSERT_TRUE(cards[1]->purchaseButton->interactable);
    UpgradeType taken = cards[1]->udata.type;
    cards[1]->purchaseButton->onClick.Invoke();
    EXPECT_EQ(hero->GetTrackOfUpgrade(taken)->level, 1);
    int raised = 0;
    for (const UpgradeTrack& t : hero->upgradeTracks) raised += t.level;
    EXPECT_EQ(raised, 1);
    EXPECT_FALSE(panel->IsOpen());
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
}

TEST_F(UpgradeCards, ALevelUpAfterTheMatchOpensNoPanel) {
    Play();
    Frames(2);
    hero->EarnCoins(20);
    ZELK::GameStateManager::RequestSwitch(ZELK::GameState::Fail);
    Advance(1.1f);
    EXPECT_EQ(hero->_level, 2);
    EXPECT_FALSE(panel->IsOpen());
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
}

}  // namespace
