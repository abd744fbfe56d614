#include "zelk/extensions/LoopExtender.h"

#include <gmock/gmock.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "support/EngineTest.h"

using namespace engine;
using namespace ZELK;

TEST(LoopExtender, IterCountsUpOrDownBothEndsIncluded) {
    struct Case {
        int start, end;
        std::vector<int> expected;
    };
    const Case cases[] = {{1, 4, {1, 2, 3, 4}}, {3, 0, {3, 2, 1, 0}}, {2, 2, {2}}};
    for (const Case& c : cases) {
        std::vector<int> seen;
        LoopExtender::Iter([&](int i) { seen.push_back(i); }, c.start, c.end);
        EXPECT_EQ(seen, c.expected) << c.start << ".." << c.end;
    }
    LoopExtender::Iter(std::function<void(int)>(), 0, 3);  // no action: only counts
}

namespace {
struct Host : Component {};

class LoopRoutines : public EngineTest {};

Routine TwoFrames(std::vector<std::string>& journal, int i) {
    journal.push_back("begin " + std::to_string(i));
    co_await NextFrame();
    co_await NextFrame();
    journal.push_back("end " + std::to_string(i));
}
}  // namespace

TEST_F(LoopRoutines, IterRoutineRunsEachStepToItsEndBeforeTheNext) {
    auto* host = GameObject::Create("host")->AddComponent<Host>();
    std::vector<std::string> journal;
    host->StartRoutine(LoopExtender::Iter([&](int i) { return TwoFrames(journal, i); }, 2, 1));
    Frames(10);
    EXPECT_THAT(journal, ::testing::ElementsAre("begin 2", "end 2", "begin 1", "end 1"));
}
