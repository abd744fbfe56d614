/*
 * Follows the coin label as it counts from the value shown to the real balance. A change of
 * balance sets a new target, frames move displayValue towards it, and the label shows the result
 * in short form. Enabling the tracker skips the count and shows the balance at once. No build
 * manager is created, so every test begins with 500 coins.
 */
#include <gmock/gmock.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "support/EngineTest.h"
#include "zelk/gameplay/economy/Currency.h"
#include "zelk/gameplay/economy/CurrencyTracker.h"

using namespace engine;
using ZELK::Currency;
using ZELK::CurrencyTracker;
using ZELK::CurrencyType;

namespace {
class CountingDisplay : public EngineTest {
protected:
    // The tracker is added while its object is inactive, because enabling it writes the balance to
    // the label. Activated before coinDisplayText is set, it would have no label to write to.
    void SetUp() override {
        EngineTest::SetUp();
        GameObject* go = GameObject::Create("Coins");
        label = go->AddComponent<Text>();
        go->SetActive(false);
        tracker = go->AddComponent<CurrencyTracker>();
        tracker->coinDisplayText = label;
        go->SetActive(true);
    }
    // The values shown over `frames` frames.
    std::vector<double> Watch(int frames) {
        std::vector<double> shown;
        for (int i = 0; i < frames; ++i) {
            // One frame runs before each sample, so index 20 holds the value after 21 frames.
            Frames(1);
            shown.push_back(tracker->displayValue);
        }
        return shown;
    }
    Text* label = nullptr;
    CurrencyTracker* tracker = nullptr;
};
}  // namespace

TEST_F(CountingDisplay, TheBalanceShowsAtOnceWhenEnabled) {
    EXPECT_EQ(label->text, "500");
    Currency::Earn(1000);
    tracker->gameObject().SetActive(false);
    tracker->gameObject().SetActive(true);
    EXPECT_EQ(label->text, "1.50K");
}

TEST_F(CountingDisplay, TheShownValueCountsToTheNewBalanceWithinTheAnimationTime) {
    Currency::Spend(100);
    // No frame has run since the spending, so the label cannot have moved yet.
    EXPECT_EQ(label->text, "500") << "the count starts from the value shown";
    std::vector<double> shown = Watch(70);
    // Read backwards the values must rise, which means they never rise when read forwards. Equal
    // neighbours pass, as they must once the count rests at 400.
    EXPECT_TRUE(std::is_sorted(shown.rbegin(), shown.rend())) << "the count only moves towards the target";
    EXPECT_GT(shown[20], 400);
    EXPECT_LT(shown[20], 500);
    EXPECT_EQ(shown.back(), 400);
    EXPECT_EQ(label->text, "400");
}

TEST_F(CountingDisplay, AChangeDuringTheCountRestartsItFromTheValueShown) {
    Currency::Spend(100);
    Watch(30);
    double midway = tracker->displayValue;
    ASSERT_GT(midway, 400);
    ASSERT_LT(midway, 500);
    Currency::Earn(300);
    std::vector<double> shown = Watch(80);
    for (double v : shown) {
        // A restart from the old target of 400 would dip below midway and fail here.
        EXPECT_GE(v, midway);
        EXPECT_LE(v, 700);
    }
    EXPECT_EQ(shown.back(), 700);
    EXPECT_EQ(label->text, "700");
}

TEST_F(CountingDisplay, APauseHoldsTheCountAndADisabledTrackerStopsListening) {
    tracker->pauseExternal = true;
    Currency::Spend(100);
    Watch(90);
    // 90 frames are more than a count needs, so an unchanged 500 means it is truly held. The
    // change is kept, though: after the pause the count goes on to 400.
    EXPECT_EQ(tracker->displayValue, 500);
    tracker->pauseExternal = false;
    Watch(90);
    EXPECT_EQ(tracker->displayValue, 400);
    tracker->SetEnabled(false);
    Currency::Spend(100);
    Watch(90);
    // The second spending took the balance to 300, but the disabled tracker leaves its last text
    // standing.
    EXPECT_EQ(label->text, "400");
}
