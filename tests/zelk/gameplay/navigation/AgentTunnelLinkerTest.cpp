/*
 * Checks tunnel links, which take over a walker that enters their trigger and lead it by forced
 * walks through a list of points. The fixture records "start" and "end" in heard, and the tests
 * run until these arrive. A plain link gives input back at the end of the route and runs only
 * once; a section end link keeps input off because the next level should follow.
 */
#include "zelk/gameplay/navigation/AgentTunnelLinker.h"

#include <gtest/gtest.h>

#include "zelk/fixtures/TunnelLevel.h"
#include "zelk/gameplay/navigation/SectionEndTunnelLinker.h"

using namespace engine;
using ZELK::AgentTunnelLinker;
using ZELK::SectionEndTunnelLinker;

namespace {
bool Near(Vector3 a, Vector3 b) { return Vector3::Distance(a, b) < 0.05f; }
}  // namespace

TEST_F(TunnelLevel, TheRouteTakesTheWalkerThroughEveryPointThenHandsInputBack) {
    AgentTunnelLinker* link = NewTunnel(-4, {{-2, 0, 0}, {0, 0, 1}, {3, 0, 0}});
    int inits = 0;
    link->onLinkInit.Add([&] { ++inits; });
    Frames(1);
    EXPECT_TRUE(link->initialised());
    // Aims for x -2, beyond the trigger at -4, so the walker runs into the tunnel on its way.
    Drag({600, 0});
    std::vector<int> reached;
    ASSERT_TRUE(app->RunUntil(
        [&] {
            // Polled each frame, but an index is recorded only when it changes. It is already 1 on
            // the way to the first point, so three points give 1, 2, 3.
            if (link->inMovementTransition && (reached.empty() || reached.back() != link->reachIndex()))
                reached.push_back(link->reachIndex());
            return !heard.empty() && heard.back() == "end";
        },
        600));
    EXPECT_EQ(reached, (std::vector<int>{1, 2, 3}));
    EXPECT_TRUE(Near(where(), {3, 0, 0}));
    EXPECT_EQ(link->agent(), mover);
    EXPECT_TRUE(link->jobDone());
    EXPECT_TRUE(mover->registered());
    // A second call changes nothing, as the count below shows.
    link->Init();
    EXPECT_EQ(inits, 1) << "once, on the first frame";

    // On the east side, a drag walks it again; going back through the trigger does nothing.
    Drag({300, 0});
    ASSERT_TRUE(app->RunUntil([&] { return where().x > 5.5f; }, 300));
    EXPECT_EQ(heard, (std::vector<std::string>{"start", "end"}));
}

TEST_F(TunnelLevel, APointTheWalkerStandsOnIsPassedAtOnce) {
    Frames(1);
    // The trigger and the first point are both at the walker, so the link starts without a drag
    // and has no distance to cover to that point.
    AgentTunnelLinker* link = NewTunnel(-8, {where(), {-7, 0, 0}});
    ASSERT_TRUE(app->RunUntil([&] { return link->jobDone(); }, 10));
    EXPECT_EQ(link->reachIndex(), 2) << "on to the second point in the same step";
    ASSERT_TRUE(app->RunUntil([&] { return heard.size() == 2; }, 60));
    EXPECT_TRUE(Near(where(), {-7, 0, 0}));
}

TEST_F(TunnelLevel, SkippedInitNeverRunsAndAMissingPointIsPassedOver) {
    AgentTunnelLinker* link = NewTunnel(-8, {{-7, 0, 0}, {-6, 0, 0}});
    int inits = 0;
    link->onLinkInit.Add([&] { ++inits; });
    link->SkipInit();
    // Leaves an empty reference at the head of the list; the route must go on to (-6, 0, 0) and
    // still report its end.
    DestroyImmediate(&link->travelPoints[0]->gameObject());
    ASSERT_TRUE(app->RunUntil([&] { return heard.size() == 2; }, 120));
    EXPECT_EQ(inits, 0);
    EXPECT_TRUE(Near(where(), {-6, 0, 0}));
}

TEST_F(TunnelLevel, AfterASectionEndRouteInputStaysOff) {
    auto* link = NewTunnel<SectionEndTunnelLinker>(-8, {{-7, 0, 0}});
    ASSERT_TRUE(app->RunUntil([&] { return heard.size() == 2; }, 120));
    // The route is over, yet the transition flag stays set and the mover unregistered, so drags
    // have no effect.
    EXPECT_TRUE(link->inExternalTransition);
    EXPECT_FALSE(mover->registered());
    EXPECT_TRUE(
        log.Contains(LogLevel::Warning,
                     "SectionEndTunnelLinker on \"Tunnel\": no level manager to move on to the next level"));
}
