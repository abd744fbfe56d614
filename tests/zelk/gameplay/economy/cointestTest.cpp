/*
 * Presses arrow keys on a component that keeps two balances and writes them to two labels. Each
 * press is followed by one frame, in which the balance changes and its label catches up.
 */
#include <gmock/gmock.h>

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/input/KeyCode.h"
#include "engine/ui/Text.h"
#include "support/EngineTest.h"
#include "zelk/gameplay/economy/cointest.h"

using namespace engine;
using ZELK::Coins;
using ZELK::cointest;

namespace {
class CoinTestKeys : public EngineTest {};
}  // namespace

TEST_F(CoinTestKeys, ArrowKeysChangeTheTwoBalancesAndTheLabelsFollow) {
    GameObject* go = GameObject::Create("Coins");
    auto* t1 = GameObject::Create("t1")->AddComponent<Text>();
    auto* t2 = GameObject::Create("t2")->AddComponent<Text>();
    auto* c = go->AddComponent<cointest>();
    // The labels are attached before the first frame runs, since that frame already changes a
    // balance.
    c->t1 = t1;
    c->t2 = t2;
    Frames(1);
    EXPECT_EQ(cointest::curencyMan().GetBalance(Coins::Coin0), 25) << "the first frame adds 25";
    auto press = [this](KeyCode key) {
        InputService::Current().PressKey(Input::WindowKey(key));
        Frames(1);
    };
    press(KeyCode::UpArrow);
    EXPECT_EQ(t1->text, "50");
    press(KeyCode::RightArrow);
    press(KeyCode::RightArrow);
    press(KeyCode::LeftArrow);
    EXPECT_EQ(t2->text, "10");
    // These presses ask for more than the 50 held, so the last decrease is refused and the label
    // stays at 0.
    for (int i = 0; i < 3; ++i) press(KeyCode::DownArrow);
    EXPECT_EQ(t1->text, "0") << "a refused decrease changes nothing";
    EXPECT_EQ(cointest::curencyMan().naturals.at(Coins::Coin1)->hardDataID, "BALANCE_Coins_Coin1");
}
