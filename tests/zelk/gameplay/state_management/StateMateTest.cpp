#include <gmock/gmock.h>

#include "engine/core/GameObject.h"
#include "support/EngineTest.h"
#include "zelk/gameplay/state_management/StateMate.h"

using namespace engine;
using ZELK::StateMate;

enum class Phase { A = 0, B = 1, C = 2 };
ENGINE_ENUM(Phase, {"A", Phase::A}, {"B", Phase::B}, {"C", Phase::C});

using StateMachine = EngineTest;

TEST_F(StateMachine, RestrictedLoopAcceptsItsEdgesAndDeniesOthers) {
    StateMate<Phase> m(Phase::A, true, true);
    m.AddTransitionLoop({Phase::A, Phase::B, Phase::C});
    struct Step {
        Phase to;
        bool ok;
    };
    const Step steps[] = {
        {Phase::B, true}, {Phase::A, false}, {Phase::B, false}, {Phase::C, true}, {Phase::A, true}};
    for (const Step& s : steps) {
        Phase before = m.CurrentState();
        EXPECT_EQ(m.SwitchState(s.to), s.ok);
        EXPECT_EQ(m.CurrentState(), s.ok ? s.to : before);
    }
    EXPECT_THAT(log.Texts(LogLevel::Info),
                ::testing::ElementsAre("Transition Denied! B=>A", "Transition Denied! B=>B"));
}

TEST_F(StateMachine, SwitchRunsListsThenExitTransitionLogEntryAllSeeingTheNewState) {
    StateMate<Phase> m(Phase::A, true, true);
    m.logStateSwitches = true;
    auto* onlyA = GameObject::Create("onlyA");
    auto* both = GameObject::Create("both");
    auto* onlyB = GameObject::Create("onlyB");
    onlyB->SetActive(false);
    m.AddStateWithEnableList(Phase::A, {onlyA, both});
    m.AddStateWithEnableList(Phase::B, {both});
    m.AddStateWithEnableList(Phase::B, {onlyB});
    std::vector<std::string> order;
    auto note = [&](const char* what) {
        return [&, what] {
            order.push_back(std::string(what) + ":" + EnumName(m.CurrentState()) +
                            (onlyA->activeSelf() ? "+A" : "-A"));
        };
    };
    m.AddTransition(Phase::A, Phase::B, note("transition"));
    m.AddStateExitCallback(Phase::A, note("exit"));
    m.AddStateEntryCallback(Phase::B, note("entry"));
    m.AddTranstionCallback(Phase::A, Phase::B, note("transition2"));
    log.Clear();
    ASSERT_TRUE(m.SwitchState(Phase::B));
    EXPECT_THAT(order, ::testing::ElementsAre("exit:B-A", "transition:B-A", "transition2:B-A", "entry:B-A"));
    EXPECT_FALSE(onlyA->activeSelf());
    EXPECT_TRUE(both->activeSelf());
    EXPECT_TRUE(onlyB->activeSelf()) << "lists added twice for one state are joined";
    EXPECT_THAT(log.Texts(LogLevel::Info),
                ::testing::ElementsAre("<color=#660088>Switching from A to B</color>"));
}

TEST_F(StateMachine, SetInitialSwitchesRunsOnlyTheEntryOfTheCurrentStateSilently) {
    StateMate<Phase> m(Phase::B, true, true);
    m.logStateSwitches = true;
    std::vector<std::string> order;
    m.AddStateEntryCallback(Phase::B, [&] { order.push_back("entryB"); });
    m.AddStateExitCallback(Phase::B, [&] { order.push_back("exitB"); });
    m.AddStateEntryCallback(Phase::A, [&] { order.push_back("entryA"); });
    m.SetInitialSwitches();
    EXPECT_THAT(order, ::testing::ElementsAre("entryB"));
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(StateMachine, SelfSwitchNeedsADefinedSelfTransitionWhenRestricted) {
    StateMate<Phase> m(Phase::A, true, true);
    EXPECT_FALSE(m.SwitchState(Phase::A));
    m.AddTransitionLoop({Phase::A});
    int entries = 0;
    m.AddStateEntryCallback(Phase::A, [&] { ++entries; });
    EXPECT_TRUE(m.SwitchState(Phase::A));
    EXPECT_EQ(entries, 1);
}

TEST_F(StateMachine, UnrestrictedMachineSwitchesFreelyWithoutTransitionCallbacks) {
    StateMate<Phase> m(Phase::A, false, true);
    int transitions = 0;
    m.AddTransition(Phase::B, Phase::C, [&] { ++transitions; });
    EXPECT_TRUE(m.SwitchState(Phase::C));
    EXPECT_TRUE(m.SwitchState(Phase::B));
    EXPECT_EQ(transitions, 0);
    EXPECT_TRUE(m.SwitchState(Phase::C));
    EXPECT_EQ(transitions, 1);
}

TEST_F(StateMachine, RegistrationErrorsUseTheValueNames) {
    StateMate<Phase> m(Phase::A, true, false);
    m.AddEmptyState(static_cast<int>(Phase::A));
    m.AddEmptyState(static_cast<int>(Phase::B));
    m.AddTransition(Phase::A, Phase::B, {});
    int kept = 0, dropped = 0;
    m.AddTranstionCallback(Phase::A, Phase::B, [&] { ++kept; });
    m.AddTransition(Phase::A, Phase::B, [&] { ++dropped; });
    m.AddTranstionCallback(Phase::B, Phase::A, [] {});
    m.AddTransition(Phase::C, Phase::A, {});
    m.AddStateEntryCallback(Phase::C, [] {});
    m.AddTransitionChain({Phase::B});
    EXPECT_THROW(m.AddEmptyState(static_cast<int>(Phase::A)), std::invalid_argument);
    EXPECT_THAT(log.Texts(LogLevel::Error),
                ::testing::ElementsAre("Transition Already Exists A=>B", "Transition doesnt Exists B=>A",
                                       "C state dont exist", "C state dont exist"));
    EXPECT_TRUE(m.SwitchState(Phase::B));
    EXPECT_EQ(kept, 1);
    EXPECT_EQ(dropped, 0);
    EXPECT_FALSE(m.SwitchState(Phase::A)) << "a chain of one state defines nothing";
}

TEST_F(StateMachine, SwitchControllerSwapsTheListsItKeeps) {
    ZELK::StateSwitchController<Phase> c;
    auto a = std::make_shared<std::vector<Ref<GameObject>>>();
    auto b = std::make_shared<std::vector<Ref<GameObject>>>();
    auto* ga = GameObject::Create("a");
    auto* gb = GameObject::Create("b");
    c.AddState(Phase::A, a);
    c.AddState(Phase::B, b);
    a->push_back(ga);
    b->push_back(gb);
    EXPECT_THROW(c.AddState(Phase::A, a), std::invalid_argument);
    c.SwtichState(Phase::B);
    EXPECT_EQ(c.currentState(), Phase::B);
    EXPECT_FALSE(ga->activeSelf());
    EXPECT_TRUE(gb->activeSelf());
}
