/*
 * Sets the tutorial switches on the shared `tut` object in different ways and checks what each
 * changes: structure health, instruction texts, the start of the flow, the win condition, hints,
 * bounties and the choice of match-up. Switches, labels and units are put in place before Wake(),
 * because their effects are read from that point on. Tests that need play under way then call
 * Play() and step time with Advance() or Frames(). Results come from unit health, text elements,
 * the log and the global game state.
 */
#include <gmock/gmock.h>

#include "engine/ui/Text.h"
#include "game/Battle.h"

namespace {

class TutorialSwitches : public Battle {
protected:
    engine::Text* Label(const char* name) {
        return engine::GameObject::Create(name, &level->transform())->AddComponent<engine::Text>();
    }
};

TEST_F(TutorialSwitches, WeakenedRedStructuresStartBelowFullHealth) {
    tut->IsTutorial = true;
    // The values are shares to take away, not to keep: the red base ends at 1000 * (1 - 0.5) = 500
    // and the red tower at 900 * (1 - 0.6) = 360, where keeping 0.6 would give 540. The blue tower
    // has the same numbers and shows that only the red side is weakened.
    tut->HQHealthReductionPercentage = 0.5f;
    tut->TowerHealthReductionPercentage = 0.6f;
    UnitController* redTower = Unit(red, {0, 0, 10}, Structure(MakeProfile("Tower", 900, 1)));
    UnitController* blueTower = Unit(blue, {0, 0, -10}, Structure(MakeProfile("Tower", 900, 1)));
    Wake();
    EXPECT_FLOAT_EQ(red->nexus->Health(), 500.0f);
    EXPECT_FLOAT_EQ(redTower->Health(), 360.0f);
    EXPECT_FLOAT_EQ(blueTower->Health(), 900.0f);
    EXPECT_FLOAT_EQ(blue->nexus->Health(), 1000.0f);
}

TEST_F(TutorialSwitches, OutsideATutorialTheInstructionIsEmptyAndNoFlowRuns) {
    tut->instruction = Label("Instruction");
    // Text is left in the label so that the empty result proves it was cleared, not merely never
    // written.
    tut->instruction->text = "left over";
    // IsTutorial is not set here, so these switches must do nothing: the red base keeps its 1000
    // health and the flow is never logged.
    tut->FocusOnEnemyHQAtStart = true;
    tut->HQHealthReductionPercentage = 0.5f;
    tut->skipTapToStart = true;
    Wake();
    Play();
    Advance(3.0f);
    EXPECT_EQ(tut->instruction->text, "");
    EXPECT_FLOAT_EQ(red->nexus->Health(), 1000.0f);
    EXPECT_FALSE(log.Contains(engine::LogLevel::Info, "tutorial flow starting"));
}

struct TextCase {
    const char* name;
    bool focus;
    bool extra;
    const char* expected;
};
// TutorialSwitches is already a test fixture, so the parameter comes in through
// WithParamInterface; TestWithParam would add a second Test base.
class TutorialTexts : public TutorialSwitches, public ::testing::WithParamInterface<TextCase> {};

TEST_P(TutorialTexts, TheOpeningInstructionFollowsTheSwitches) {
    tut->IsTutorial = true;
    engine::Text* instruction = Label("Instruction");
    instruction->text = "";
    tut->instruction = instruction;
    tut->FocusOnEnemyHQAtStart = GetParam().focus;
    // When the extra label is not made, XtraInstruction keeps its initial value, which is what the
    // cases without a second line rely on.
    if (GetParam().extra) tut->XtraInstruction = Label("Extra");
    Wake();
    EXPECT_EQ(instruction->text, GetParam().expected);
}
// With both switches on, the line about minions wins over the one about the castle. The case names
// become test name suffixes, so they must be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, TutorialTexts,
    ::testing::Values(TextCase{"CastleView", true, false, "Destroy Enemy Castle to win"},
                      TextCase{"CastleViewWithSecondLine", true, true,
                               "Stay behind friendly minions to avoid damage"},
                      TextCase{"SecondLineOnly", false, true, "Stay behind friendly minions to avoid damage"},
                      TextCase{"Neither", false, false, ""}),
    [](const ::testing::TestParamInfo<TextCase>& info) { return std::string(info.param.name); });

TEST_F(TutorialSwitches, TheFlowWaitsForPlayThenCountsDownToTheNextWave) {
    tut->IsTutorial = true;
    engine::Text* extra = Label("Extra");
    tut->XtraInstruction = extra;
    gc->initialSpawnDelay = 0.5f;
    gc->spawnInterval = 20.0f;
    tut->bluWaves = {{0, 0}};
    tut->redWaves = {{0, 0}};
    Unit(red, {0, 0, 5}, Structure(MakeProfile("Dummy", 100, 0), kNone));
    Wake();
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "tutorial, but waiting for tap to start"));
    // One second is longer than the 0.5 second spawn delay, so this shows that passing time alone
    // does not start the flow; it takes Play().
    Advance(1.0f);
    EXPECT_FALSE(log.Contains(engine::LogLevel::Info, "tutorial flow starting"));
    Play();
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "tutorial flow starting"));
    Advance(2.6f);
    // The countdown is written into the extra label, replacing whatever it showed before.
    EXPECT_EQ(extra->text, "Next minion wave in 19");
}

TEST_F(TutorialSwitches, WithNoEnemyHQKillingTheLastRedUnitWinsTheLesson) {
    tut->IsTutorial = true;
    tut->NoEnemyHQ = true;
    tut->skipTapToStart = true;
    tut->dontSpawnCreep = true;
    // The base is removed and its field cleared before Wake(), so the battle starts up without a
    // red base.
    engine::DestroyImmediate(&red->nexus->gameObject());
    red->nexus = nullptr;
    UnitController* last = Unit(red, {0, 0, 5}, Structure(MakeProfile("Dummy", 100, 0), kNone));
    Wake();
    Play();
    Advance(2.5f);
    // Still in play after 2.5 seconds: a missing base does not count as a win while a red unit
    // lives.
    EXPECT_EQ(ZELK::GameStateManager::State(), ZELK::GameState::Game);
    last->TakeDamage(nullptr, 100);
    Frames(2);
    EXPECT_EQ(ZELK::GameStateManager::State(), ZELK::GameState::Success);
}

TEST_F(TutorialSwitches, EachEnemyDeathShowsTheNextHint) {
    tut->IsTutorial = true;
    std::vector<engine::GameObject*> hints;
    // The order of this list is the order in which the hints appear: after n deaths hint n is
    // shown, so the first death hides Hint0 and shows Hint1.
    for (const char* n : {"Hint0", "Hint1", "Hint2"}) {
        hints.push_back(engine::GameObject::Create(n, &level->transform()));
        tut->DisableOnDeath.emplace_back(hints.back());
    }
    UnitController* a = Unit(red, {0, 0, 5}, Structure(MakeProfile("Dummy", 10, 0), kNone));
    UnitController* b = Unit(red, {2, 0, 5}, Structure(MakeProfile("Dummy", 10, 0), kNone));
    UnitController* c = Unit(red, {4, 0, 5}, Structure(MakeProfile("Dummy", 10, 0), kNone));
    Wake();
    EXPECT_TRUE(
        log.Contains(engine::LogLevel::Info, "Enemy " + a->gameObject().name + " registered for tutorial"));
    auto shown = [&] {
        std::vector<bool> s;
        for (auto* h : hints) s.push_back(h->activeSelf());
        return s;
    };
    a->TakeDamage(nullptr, 10);
    EXPECT_THAT(shown(), ::testing::ElementsAre(false, true, false));
    b->TakeDamage(nullptr, 10);
    EXPECT_THAT(shown(), ::testing::ElementsAre(false, false, true));
    // The third death points past the end of the three hints, so the last one is hidden, nothing
    // replaces it, and the count still goes up to 3.
    c->TakeDamage(nullptr, 10);
    EXPECT_THAT(shown(), ::testing::ElementsAre(false, false, false));
    EXPECT_EQ(tut->deathcount, 3);
}

TEST_F(TutorialSwitches, DontGainXPStopsBountiesForHeroes) {
    tut->dontGainXP = true;
    UnitSpec heroSpec = Structure(MakeProfile("Hero", 100, 1), kNone, 0.5f);
    heroSpec.hero = true;
    UnitController* hero = Unit(blue, {0, 0, 0}, heroSpec);
    UnitController* victim = Unit(red, {0, 0, 3}, Structure(MakeProfile("Dummy", 10, 0), kNone));
    Wake();
    int paid = 0;
    // Counts payouts rather than their size, so even a payout of zero would fail the test.
    hero->heroCon->onXPgained.Add([&](int) { ++paid; });
    victim->TakeDamage(nullptr, 10);
    EXPECT_EQ(paid, 0);
}

TEST_F(TutorialSwitches, AHiddenHeroMatchUpIsPickedWhenHeroesAreNotSpawnable) {
    tut->IsTutorial = true;
    tut->HeroNotSpawnable = true;
    auto* none = app->assets().Create<MatchUp>("none");
    auto* some = app->assets().Create<MatchUp>("some");
    some->spawndata.blues = {HeroID::Robin};
    // The entry without blue heroes stands first, so picking it gives match index 0 and an empty
    // blue list; picking the other would bring in Robin.
    gc->tutmatchUps = {none, some};
    Wake();
    EXPECT_EQ(gc->matchID, 0);
    EXPECT_TRUE(gc->MatchSpawnData.blues.empty());
}

}  // namespace
