#include "engine/core/Event.h"

#include <gmock/gmock.h>

#include <memory>
#include <string>
#include <vector>

using engine::Event;
using ::testing::ElementsAre;

namespace {
struct Listener {
    std::vector<std::string>* journal = nullptr;
    std::string name;
    void Heard(int v) { journal->push_back(name + std::to_string(v)); }
};
}  // namespace

TEST(EventRaising, SubscribersRunInSubscriptionOrderAndLeaveByTokenOrByObjectAndMethod) {
    std::vector<std::string> journal;
    Event<int> e;
    Listener a{&journal, "a"}, b{&journal, "b"};
    e.Add(&a, &Listener::Heard);
    auto token = e.Add([&](int v) { journal.push_back("f" + std::to_string(v)); });
    e.Add(&b, &Listener::Heard);
    e.Add(&a, &Listener::Heard);
    e.Invoke(1);
    EXPECT_THAT(journal, ElementsAre("a1", "f1", "b1", "a1"));

    journal.clear();
    EXPECT_TRUE(e.Remove(token));
    EXPECT_FALSE(e.Remove(token)) << "a token leaves once";
    EXPECT_TRUE(e.Remove(&a, &Listener::Heard)) << "the latest of a's two goes";
    e.Invoke(2);
    EXPECT_THAT(journal, ElementsAre("a2", "b2"));
    EXPECT_EQ(e.Count(), 2);
    e.RemoveAll();
    EXPECT_TRUE(e.Empty());
    EXPECT_EQ(e.Add(Event<int>::Handler()), 0u) << "an empty handler is not subscribed";
}

TEST(EventRaising, AHandlerThatRemovesItselfFinishesWithItsCapturesIntact) {
    Event<> e;
    Event<>::Token token = 0;
    std::vector<std::string> journal;
    // The capture is big enough to live outside the handler; ASan sees any use after it was freed.
    auto words = std::make_shared<std::string>("still here after leaving");
    token = e.Add([&, words, padding = std::string(64, 'x')] {
        e.Remove(token);
        journal.push_back(*words + padding.substr(0, 1));
    });
    e.Invoke();
    e.Invoke();
    EXPECT_THAT(journal, ElementsAre("still here after leavingx"));
    EXPECT_TRUE(e.Empty());
    EXPECT_EQ(words.use_count(), 1) << "the removed handler is gone once the raise ends";
}

TEST(EventRaising, RemovingALaterSubscriberDuringARaiseSkipsIt) {
    Event<> e;
    std::vector<std::string> journal;
    Event<>::Token later = 0;
    e.Add([&] {
        journal.push_back("first");
        e.Remove(later);
    });
    later = e.Add([&] { journal.push_back("later"); });
    e.Invoke();
    e.Invoke();
    EXPECT_THAT(journal, ElementsAre("first", "first"));
}

TEST(EventRaising, SubscribersAddedDuringARaiseJoinFromTheNextRaise) {
    Event<> e;
    std::vector<std::string> journal;
    int added = 0;
    e.Add([&] {
        journal.push_back("adder");
        // Many at once, so the lists grow while this handler runs.
        for (int i = 0; i < 40 && added < 40; ++i, ++added)
            e.Add([&journal, i, tag = std::string(48, 'n')] {
                if (i == 0) journal.push_back("new");
            });
    });
    e.Invoke();
    EXPECT_THAT(journal, ElementsAre("adder"));
    EXPECT_EQ(e.Count(), 41);
    e.Invoke();
    EXPECT_THAT(journal, ElementsAre("adder", "adder", "new"));
}

TEST(EventRaising, ARaiseNestedInAHandlerHearsThoseAddedBeforeItButNotThoseAddedDuringIt) {
    Event<int> e;
    std::vector<std::string> journal;
    bool nested = false;
    e.Add([&](int depth) {
        journal.push_back("outer" + std::to_string(depth));
        if (nested) return;
        nested = true;
        e.Add([&](int d) { journal.push_back("before" + std::to_string(d)); });
        e.Add([&](int d) {
            journal.push_back("during" + std::to_string(d));
            e.Add([&](int d2) { journal.push_back("late" + std::to_string(d2)); });
        });
        e.Invoke(1);
    });
    e.Invoke(0);
    EXPECT_THAT(journal, ElementsAre("outer0", "outer1", "before1", "during1"));
    journal.clear();
    e.Invoke(2);
    EXPECT_THAT(journal, ElementsAre("outer2", "before2", "during2", "late2"));
}

TEST(EventRaising, ARaiseUpToAMarkLeavesOutThoseAddedAfterIt) {
    Event<> e;
    std::vector<std::string> journal;
    e.Add([&] { journal.push_back("early"); });
    Event<>::Token mark = e.Mark();
    e.Add([&] { journal.push_back("late"); });
    e.InvokeUpTo(mark);
    EXPECT_THAT(journal, ElementsAre("early"));
}
