/*
 * Deals upgrade cards to a player's hero and checks the hand, the pause and resume around it, the
 * reuse of cards and their texts. SetUp() leaves a running battle with a closed panel; tests then
 * open it directly with Load(), or earn coins and let the hero's input and tracker lead to it.
 * Cards() gives the cards in view, taps are made by invoking a card's button, and the outcome is
 * read from the levels in the hero's upgrade tracks.
 */
#include <gmock/gmock.h>

#include <set>

#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/Battle.h"
#include "game/PlayerHeroTracker.h"
#include "game/UpgradePanelManager.h"
#include "game/UpgradeUIItem.h"
#include "game/units/controllers/PlayerHeroInput.h"

namespace {

// The player's hero, the upgrade panel with the game's own card template, and the hero tracker.
class UpgradeCards : public Battle {
protected:
    void SetUp() override {
        // The base comes first because it makes the level that the panel is attached to.
        Battle::SetUp();
        // The first number is the bonus per level and the second the level limit, where 0 means no
        // limit.
        UseCatalogue(0.1f, 0);
        auto* panelObj = engine::GameObject::Create("Panel", &level->transform());
        auto* root = engine::GameObject::Create("Root", &panelObj->transform());
        auto* cards = engine::GameObject::Create("Cards", &root->transform());
        panel = panelObj->AddComponent<UpgradePanelManager>();
        panel->root = root;
        panel->spawnPoint = cards;
        panel->uiItemTemplate = engine::PrefabRef::Load("templates/ui/upgrade_card.json");
        // With the bonus of 0.1, 300 health and 40 damage give the steps of 30 and 4 that the card
        // texts are checked against.
        profile = MakeProfile("Hero", 300, 40);
        UnitSpec spec = Structure(profile, kNone);
        spec.hero = true;
        hero = Unit(blue, {0, 0, 0}, spec);
        hero->isPlayer = true;
        Wake();
        hero->heroCon->PreLoad(*hero, HeroID::Robin);
        Play();
        Frames(1);
    }
    // Skips empty references and cards that are switched off, so cards that have been put away do
    // not count as dealt.
    std::vector<UpgradeUIItem*> Cards() {
        std::vector<UpgradeUIItem*> out;
        for (const auto& r : panel->upgradeUIItems)
            if (UpgradeUIItem* c = r.get(); c && c->isActiveAndEnabled()) out.push_back(c);
        return out;
    }
    UpgradePanelManager* panel = nullptr;
    CombatProfile* profile = nullptr;
    UnitController* hero = nullptr;
};

TEST_F(UpgradeCards, AFreshHeroIsDealtThreeDistinctCardsForLevelOne) {
    panel->Load(*hero->heroCon);
    std::vector<UpgradeUIItem*> cards = Cards();
    ASSERT_EQ(cards.size(), 3u);
    std::set<UpgradeType> types;
    for (UpgradeUIItem* c : cards) {
        types.insert(c->udata.type);
        // The card names the level a tap would reach, not the current one: a track at 0 reads "Lv.
        // 1".
        EXPECT_EQ(c->levelText->text, "Lv. 1");
        EXPECT_EQ(c->Name->text, c->udata.Name);
    }
    // The set drops duplicates, so a size of three means three different types.
    EXPECT_EQ(types.size(), 3u);
    EXPECT_TRUE(panel->IsOpen());
}

TEST_F(UpgradeCards, WithTwoTypesLeftTheThirdCardIsTheFirstEntryAtItsLimit) {
    UseCatalogue(0.1f, 1);
    // With a limit of 1, level 1 is full, which leaves only Shield and LifeSteal open. The hand is
    // still filled up to three, with Damage although it is full.
    for (UpgradeTrack& t : hero->heroCon->upgradeTracks)
        if (t.type != UpgradeType::Shield && t.type != UpgradeType::LifeSteal) t.level = 1;
    panel->Load(*hero->heroCon);
    std::vector<UpgradeType> dealt;
    for (UpgradeUIItem* c : Cards()) dealt.push_back(c->udata.type);
    EXPECT_THAT(dealt, ::testing::UnorderedElementsAre(UpgradeType::Shield, UpgradeType::LifeSteal,
                                                       UpgradeType::Damage));
}

TEST_F(UpgradeCards, ALevelUpPausesThePlayAndATappedCardUpgradesOnceAndResumes) {
    auto* trackerObj = engine::GameObject::Create("Tracker", &level->transform());
    trackerObj->AddComponent<PlayerHeroTracker>()->hero = hero->heroCon;
    hero->gameObject().AddComponent<PlayerHeroInput>()->Init(*hero);
    Frames(2);
    // Twenty coins are the price of the first level, so this brings exactly one level-up.
    hero->heroCon->EarnCoins(20);
    Frames(63);  // the level-up is announced a second later; time stands still from then on
    EXPECT_EQ(engine::Time::timeScale(), 0.0f) << "the cards show while the game is paused";
    std::vector<UpgradeUIItem*> cards = Cards();
    ASSERT_EQ(cards.size(), 3u);
    EXPECT_FALSE(cards[0]->purchaseButton->interactable)
        << "a fresh card ignores a tap meant for the joystick";
    // The game is paused here, so the tap guard must run out in real time.
    Frames(30);
    ASSERT_TRUE(cards[0]->purchaseButton->interactable);
    // Noted before the tap, because a card that is put away can later be dealt with another
    // upgrade.
    UpgradeType taken = cards[0]->udata.type;
    cards[0]->purchaseButton->onClick.Invoke();
    Frames(1);
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_FALSE(panel->IsOpen());
    EXPECT_TRUE(Cards().empty());
    int levels = 0;
    // The sum over all tracks shows that the tap gave one level in total; the check after it shows
    // that the level went to the chosen type.
    for (const UpgradeTrack& t : hero->heroCon->upgradeTracks) levels += t.level;
    EXPECT_EQ(levels, 1);
    EXPECT_EQ(hero->heroCon->GetTrackOfUpgrade(taken)->level, 1);
}

TEST_F(UpgradeCards, TheNextDealReusesThePutAwayCardsWithTheNewHandAndAFreshTapGuard) {
    panel->Load(*hero->heroCon);
    std::vector<UpgradeUIItem*> first = Cards();
    ASSERT_EQ(first.size(), 3u);
    Frames(30);
    ASSERT_TRUE(first[0]->purchaseButton->interactable);
    UpgradeType taken = first[0]->udata.type;
    first[0]->purchaseButton->onClick.Invoke();
    Frames(1);
    EXPECT_TRUE(Cards().empty()) << "the cards are put away with the panel";

    panel->Load(*hero->heroCon);
    std::vector<UpgradeUIItem*> second = Cards();
    ASSERT_EQ(second.size(), 3u);
    // Compares pointers, so the cards must be the same objects and in the same order.
    EXPECT_EQ(second, first) << "the same cards, in the order they were first dealt";
    EXPECT_EQ(panel->upgradeUIItems.size(), 3u) << "only the hand on the table is listed";
    // No fresh cards were created next to the reused ones.
    EXPECT_EQ(panel->spawnPoint->transform().childCount(), 3);
    for (UpgradeUIItem* c : second) {
        EXPECT_FALSE(c->purchaseButton->interactable) << "a card dealt again ignores an early tap too";
        // The type taken in the first deal now stands at level 1, so its card offers level 2 if it
        // comes up again.
        EXPECT_EQ(c->levelText->text, c->udata.type == taken ? "Lv. 2" : "Lv. 1");
        EXPECT_EQ(c->Name->text, c->udata.Name);
    }
    // Lifts the tap guard by hand instead of waiting for it to run out.
    second[1]->purchaseButton->interactable = true;
    // A click handler left over from the first deal would make this tap count twice, and the sum
    // would be 3 instead of 2.
    second[1]->purchaseButton->onClick.Invoke();
    int levels = 0;
    for (const UpgradeTrack& t : hero->heroCon->upgradeTracks) levels += t.level;
    EXPECT_EQ(levels, 2) << "a card dealt again takes its upgrade once";
}

TEST_F(UpgradeCards, EachCardSaysWhatItsNextLevelGives) {
    struct Case {
        UpgradeType type;
        int level;
        const char* text;
    };
    // The level is the current one and the text speaks of the next: fireball at level 1 promises
    // 2. Damage and health name the step, not the total: 40 * 0.1 = 4 and 300 * 0.1 = 30. Attack
    // speed at level 2 likewise still says 10%.
    const Case cases[] = {
        {UpgradeType::Damage, 0, "Increases your attack damage by  4"},
        {UpgradeType::AttackSpeed, 2, "Increase your attack speed by 10%"},
        {UpgradeType::Health, 0, "Increase your health by 30"},
        {UpgradeType::FireBall, 1, "2 orbiting fireball to hurt your enemies"},
        {UpgradeType::ChainLightning, 0, "A lightning that jumps between 3 enemies"},
        {UpgradeType::FrostSlow, 4, "Slows enemy movement when attacked by 59%"},
        {UpgradeType::Shield, 0, "Stops a single attack every 5 seconds"},
        {UpgradeType::Shield, 6, "Stops a single attack every -1 seconds"},
        {UpgradeType::LifeSteal, 2, "Heals player for 40 % of damage dealt"},
    };
    for (const Case& c : cases) {
        // The track and the argument are given the same level, so the text comes out the same
        // whichever of them it is built from.
        hero->heroCon->GetTrackOfUpgrade(c.type)->level = c.level;
        EXPECT_EQ(UpgradeUIItem::DescriptionFor(*hero->heroCon, c.type, c.level), c.text);
    }
}

TEST_F(UpgradeCards, ALevelUpAfterTheMatchEndedOpensNoPanel) {
    auto* trackerObj = engine::GameObject::Create("Tracker", &level->transform());
    trackerObj->AddComponent<PlayerHeroTracker>();
    hero->gameObject().AddComponent<PlayerHeroInput>()->Init(*hero);
    Frames(2);
    ZELK::GameStateManager::RequestSwitch(ZELK::GameState::Success);
    Frames(1);
    hero->heroCon->EarnCoins(20);
    // The level-up is announced one second after the coins, so 1.2 seconds gives the panel time to
    // open if it were going to.
    Advance(1.2f);
    EXPECT_FALSE(panel->IsOpen());
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
}

}  // namespace
