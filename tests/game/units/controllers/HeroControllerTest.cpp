/*
 * Exercises how heroes earn experience, level up and take upgrades, with one player hero and one
 * computer hero built from the same profile. Listeners on the player's hero write each experience
 * and level change as text into a shared list, which tests empty between time steps to check order
 * as well as content. The fixture wakes the units, then preloads both heroes, and adds its
 * listeners last, so nothing from the setup is recorded.
 */
#include <gmock/gmock.h>

#include <string>
#include <tuple>
#include <vector>

#include "game/Battle.h"
#include "game/UpgradeProfile.h"

namespace {

// A level with one hero per team and a catalogue of the nine upgrades, each limited to 3 levels.
class HeroProgression : public Battle {
protected:
    void SetUp() override {
        Battle::SetUp();
        catalogue = UseCatalogue();
        heroProfile = MakeProfile("Hero", 300, 40);
        UnitSpec spec = Structure(heroProfile);
        spec.hero = true;
        player = Unit(blue, {0, 0, -10}, spec);
        // Only this hero is marked as the player. The other keeps the default and so takes the
        // computer's rules for experience and upgrades.
        player->isPlayer = true;
        enemy = Unit(red, {0, 0, 10}, spec);
        Wake();
        player->heroCon->PreLoad(*player, HeroID::Robin);
        enemy->heroCon->PreLoad(*enemy, HeroID::Robin);
        hero = player->heroCon.get();
        hero->onXPStateChanged.Add([this](int held, int needed, bool instant) {
            events.push_back("xp " + std::to_string(held) + "/" + std::to_string(needed) +
                             (instant ? " jump" : ""));
        });
        hero->onLevelUp.Add([this](int level) { events.push_back("level " + std::to_string(level)); });
    }
    // Returns what was recorded and leaves the list empty, so the next check sees only newer
    // events.
    std::vector<std::string> Drain() { return std::exchange(events, {}); }

    UpgradeProfile* catalogue = nullptr;
    CombatProfile* heroProfile = nullptr;
    UnitController* player = nullptr;
    UnitController* enemy = nullptr;
    HeroController* hero = nullptr;
    std::vector<std::string> events;
};

TEST_F(HeroProgression, TwentyExperienceFillsTheBarAtOnceAndLevelsUpOneSecondLater) {
    hero->EarnCoins(20);
    EXPECT_THAT(Drain(), ::testing::ElementsAre("xp 20/20"));
    // The level field changes at once, while listeners hear of it a second later. Code that reads
    // the field during that second is ahead of the events.
    EXPECT_EQ(hero->_level, 2);
    EXPECT_EQ(hero->_spareExperience, 0);
    Advance(0.98f);
    EXPECT_THAT(Drain(), ::testing::IsEmpty());
    Advance(0.04f);
    // At 1.02 seconds the bar jumps to empty for the new level, and the plain update follows
    // within another tenth of a second.
    EXPECT_THAT(Drain(), ::testing::ElementsAre("level 2", "xp 0/30 jump"));
    Advance(0.1f);
    EXPECT_THAT(Drain(), ::testing::ElementsAre("xp 0/30"));
}

TEST_F(HeroProgression, ALargeIntakeClimbsOneLevelPerStepAndKeepsTheRest) {
    // The first two levels cost 20 and 30, so 55 pays for both and leaves 5 of the 40 needed next.
    // Each advance of 1.12 seconds covers one full step.
    hero->EarnCoins(55);
    EXPECT_EQ(hero->_level, 2);
    Advance(1.12f);
    EXPECT_EQ(hero->_level, 3);
    Advance(1.12f);
    EXPECT_EQ(hero->_level, 3);
    EXPECT_EQ(hero->_spareExperience, 5);
    EXPECT_EQ(hero->LevelProgress(), std::make_pair(5.0f, 40.0f));
}

TEST_F(HeroProgression, APauseHoldsTheLevelUpSteps) {
    hero->EarnCoins(20);
    // At time scale zero, 120 frames add no game time. The full second is still to be waited once
    // the scale is back at one.
    engine::Time::SetTimeScale(0.0f);
    Frames(120);
    EXPECT_THAT(Drain(), ::testing::ElementsAre("xp 20/20"));
    engine::Time::SetTimeScale(1.0f);
    Advance(1.02f);
    EXPECT_THAT(Drain(), ::testing::ElementsAre("level 2", "xp 0/30 jump"));
}

TEST_F(HeroProgression, ComputerHeroesTakeTheLineUpsShareTruncated) {
    gc->MatchSpawnData.XPReductionFactorAI = 0.7f;
    std::vector<int> gained;
    enemy->heroCon->onXPgained.Add([&](int n) { gained.push_back(n); });
    hero->onXPgained.Add([&](int n) { gained.push_back(n); });
    // Seven times 0.7 is 4.9, which is cut to 4 and not rounded to 5. The player's hero keeps all
    // 7.
    enemy->heroCon->EarnCoins(7);
    hero->EarnCoins(7);
    EXPECT_THAT(gained, ::testing::ElementsAre(4, 7));
    EXPECT_EQ(enemy->heroCon->_spareExperience, 4);
}

TEST_F(HeroProgression, ADeadHeroIsWorthItsBountyPlusFivePerLevel) {
    player->baseBounty = 30;
    hero->_level = 4;
    // The bounty is 30 plus 5 for each of 4 levels, which makes 50.
    EXPECT_EQ(hero->GetBountyForHeroDeath(), 50);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "hero death bounty50"));
}

TEST_F(HeroProgression, TheOfferListKeepsTracksAtTheirLimitWithChanceZero) {
    // A full track stays in the offer list with chance zero, so the list keeps nine entries, while
    // the list of upgradeable tracks drops it and has eight.
    hero->GetTrackOfUpgrade(UpgradeType::Shield)->level = 3;
    ZELK::ChancedList<UpgradeData> offers = hero->GetUpgradeList();
    ASSERT_EQ(offers.Count(), 9);
    for (int i = 0; i < offers.Count(); ++i)
        EXPECT_EQ(offers.chances[static_cast<size_t>(i)],
                  offers.items[static_cast<size_t>(i)].type == UpgradeType::Shield ? 0.0f : 1.0f);
    EXPECT_EQ(hero->UpgradeableTracks().size(), 8u);
}

TEST_F(HeroProgression, AComputerHeroWithEveryTrackFullRaisesTheFirstEntryPastItsLimit) {
    // With every track at its limit of 3 no normal choice is left, and the level-up goes to
    // Damage, which rises to 4.
    for (UpgradeTrack& t : enemy->heroCon->upgradeTracks) t.level = 3;
    enemy->heroCon->onLevelUp.Invoke(2);
    EXPECT_EQ(enemy->heroCon->GetTrackOfUpgrade(UpgradeType::Damage)->level, 4);
}

TEST_F(HeroProgression, TheComputerChoosesOnLevelUpAndThePlayerDoesNot) {
    // The event is raised by hand, without any experience. The sum of all track levels then tells
    // how many upgrades each hero took.
    hero->onLevelUp.Invoke(2);
    enemy->heroCon->onLevelUp.Invoke(2);
    auto taken = [](HeroController* h) {
        int n = 0;
        for (const UpgradeTrack& t : h->upgradeTracks) n += t.level;
        return n;
    };
    EXPECT_EQ(taken(hero), 0);
    EXPECT_EQ(taken(enemy->heroCon.get()), 1);
}

TEST_F(HeroProgression, UpgradesRaiseTheStatsTheUnitReads) {
    float before = player->healthCon->maxHealth;
    player->healthCon->SetHealth(100);
    hero->GetUpgraded(UpgradeType::Health);
    // The upgrade adds a tenth of the old maximum to both maximum and current health. With a
    // maximum of 300, a hero at 100 goes to 130.
    EXPECT_FLOAT_EQ(player->healthCon->maxHealth, before * 1.1f);
    EXPECT_FLOAT_EQ(player->Health(), 100 + before * 0.1f);
    hero->GetUpgraded(UpgradeType::Damage);
    hero->GetUpgraded(UpgradeType::Damage);
    // Levels add up instead of compounding: two steps of 10 percent on 40 give 48, not 48.4.
    EXPECT_FLOAT_EQ(player->GetTotalDamage(false), 40 * 1.2f);
    std::vector<UpgradeType> raised;
    // Added after the earlier upgrades, so only LifeSteal is heard.
    hero->onHeroUpgraded.Add([&](UpgradeType t) { raised.push_back(t); });
    hero->GetUpgraded(UpgradeType::LifeSteal);
    EXPECT_THAT(raised, ::testing::ElementsAre(UpgradeType::LifeSteal));
    EXPECT_FLOAT_EQ(hero->LifestealFractionCurrent(), 0.2f);
}

TEST_F(HeroProgression, PreLoadFallsBackToTheFirstLookAndMakesOneTrackPerType) {
    UnitController* other = Unit(blue, {3, 0, -10}, Structure(heroProfile));
    // The component is added by hand so that its list of looks can be filled before PreLoad picks
    // one. None matches no look, which leads to the first entry.
    auto* h = other->gameObject().AddComponent<HeroController>();
    for (const char* look : {"robin", "merlin", "arthur"})
        h->visualObjects.push_back(
            engine::PrefabRef::Load(std::string("templates/units/looks/") + look + "_look.json"));
    EXPECT_NE(h->PreLoad(*other, HeroID::None), nullptr);
    EXPECT_THAT(other->transform().children().back()->gameObject().name, ::testing::StartsWith("RobinLook"));
    ASSERT_EQ(h->upgradeTracks.size(), 9u);
    EXPECT_EQ(h->upgradeTracks[8].type, UpgradeType::LifeSteal);
}

}  // namespace
