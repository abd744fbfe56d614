/*
 * Drives the economy gallery scene from outside, through scripted pointer taps, a scripted clock
 * and the text of its labels. The fixture loads the scene with both inputs under its control, so
 * each test changes `now` or calls `Tap`, runs frames, and then compares labels with `Currency`.
 * Frames must run after each change, because the scene picks up input and time only while it runs.
 */
#include <gmock/gmock.h>

#include <cstdint>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/ui/Rect.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "support/EngineTest.h"
#include "zelk/gameplay/economy/Currency.h"
#include "zelk/gameplay/economy/TimeManager.h"

using namespace engine;
using ZELK::Currency;
using ZELK::CurrencyType;
using ZELK::TimeManager;

namespace {
class EconomyGalleryScene : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The clock and the pointer source are installed before the scene loads, so its objects
        // don't start on real time or real input. Both lambdas read the fixture's fields on each
        // call, so a later change to `now` or `pointer` needs no new registration.
        TimeManager::SetClock([this] { return now; });
        InputService::Current().SetScriptedSource([this] { return pointer; });
        ASSERT_TRUE(SceneManager::LoadSceneFileNow("scenes/gallery/economy.json"));
        Frames(5);
    }
    static std::string TextOf(const char* name) { return FindGameObject(name)->GetComponent<Text>()->text; }
    // Presses and releases the pointer over a button, as a finger would.
    void Tap(const char* button) {
        Rect r = FindGameObject(button)->GetComponent<RectTransform>()->screenRect();
        pointer = {{r.x + r.width / 2, r.y + r.height / 2}, true};
        Frames(1);
        // The press and the release each need their own frame; with both changes in one frame the
        // scene would never see the pointer held.
        pointer.held = false;
        Frames(1);
    }
    PointerSample pointer;
    std::int64_t now = 638712864000000000LL;
};
}  // namespace

TEST_F(EconomyGalleryScene, ItShowsTheBalanceTheChestAndTheCatalogue) {
    EXPECT_EQ(TextOf("Balance"), "500");
    EXPECT_EQ(TextOf("Stars"), "100");
    EXPECT_EQ(TextOf("Chest"), "Chest opens in 1:30 (0%)");
    EXPECT_EQ(TextOf("Catalogue"),
              "Level_1: Destroy the red castle\n"
              "Level_2: Keep your towers standing\n"
              "Level_3 (bonus, locked): Win without losing a tower, then open the chest\n"
              "Level_5: Survive twelve waves\n");
    EXPECT_TRUE(log.Texts(LogLevel::Error).empty());
}

TEST_F(EconomyGalleryScene, TheButtonsSpendAndEarnUntilTheCoinsRunOut) {
    Tap("Spend");
    EXPECT_EQ(Currency::Balance(CurrencyType::COIN), 470);
    EXPECT_EQ(TextOf("Status"), "Spent 30 coins");
    // The balance is right at once, but its label is read only after 70 more frames.
    Frames(70);
    EXPECT_EQ(TextOf("Balance"), "470");
    Tap("Earn");
    EXPECT_EQ(Currency::Balance(CurrencyType::COIN), 520);
    EXPECT_EQ(TextOf("Status"), "Earned 50 coins");
    // 17 taps take 510 of the 520 coins and leave 10, so the next tap can't pay 30 and must leave
    // the balance alone.
    for (int i = 0; i < 17; ++i) Tap("Spend");
    EXPECT_EQ(Currency::Balance(CurrencyType::COIN), 10);
    Tap("Spend");
    EXPECT_EQ(TextOf("Status"), "Not enough coins for 30");
    EXPECT_EQ(Currency::Balance(CurrencyType::COIN), 10);
}

TEST_F(EconomyGalleryScene, AnEarlyClaimOfTheChestPaysItsShare) {
    // The wait is 90 s, so 45 s is half of it and pays half of the 100 coins: 500 + 50 = 550.
    now += 45 * TimeManager::TicksPerSecond;
    Frames(1);
    EXPECT_EQ(TextOf("Chest"), "Chest opens in 0:45 (50%)");
    Tap("Claim");
    EXPECT_EQ(TextOf("Status"), "The chest paid 50 coins");
    EXPECT_EQ(Currency::Balance(CurrencyType::COIN), 550);
    now += 90 * TimeManager::TicksPerSecond;
    Frames(1);
    EXPECT_EQ(TextOf("Chest"), "Chest ready: claim 100 coins");
}
