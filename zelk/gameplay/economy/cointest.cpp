#include "zelk/gameplay/economy/cointest.h"

#include <memory>

#include "engine/core/Application.h"
#include "engine/core/Fields.h"
#include "engine/input/Input.h"
#include "engine/input/KeyCode.h"
#include "engine/ui/Text.h"

namespace ZELK {

namespace {
std::unique_ptr<CurrencyManager<Coins>>& Book() {
    static std::unique_ptr<CurrencyManager<Coins>> book;
    return book;
}
}  // namespace

const bool cointest::resetRegistered_ = [] {
    engine::Application::AddResetHook([] { Book().reset(); });
    return true;
}();

CurrencyManager<Coins>& cointest::curencyMan() {
    if (!Book()) Book() = std::make_unique<CurrencyManager<Coins>>();
    return *Book();
}

void cointest::Start() {
    curencyMan().ChangeBy(Coins::Coin0, 25);
    curencyMan().AddListner_BalanceChanged(Coins::Coin0, this, &cointest::ShowCoin0);
    curencyMan().AddListner_BalanceChanged(Coins::Coin1, this, &cointest::ShowCoin1);
}

void cointest::OnDestroy() {
    if (!Book()) return;
    Book()->RemoveListner_BalanceChanged(Coins::Coin0, this, &cointest::ShowCoin0);
    Book()->RemoveListner_BalanceChanged(Coins::Coin1, this, &cointest::ShowCoin1);
}

void cointest::Update() {
    if (engine::Input::GetKeyDown(engine::KeyCode::UpArrow)) curencyMan().ChangeBy(Coins::Coin0, 25);
    if (engine::Input::GetKeyDown(engine::KeyCode::DownArrow)) curencyMan().ChangeBy(Coins::Coin0, -25);
    if (engine::Input::GetKeyDown(engine::KeyCode::LeftArrow)) curencyMan().ChangeBy(Coins::Coin1, -10);
    if (engine::Input::GetKeyDown(engine::KeyCode::RightArrow)) curencyMan().ChangeBy(Coins::Coin1, 10);
}

void cointest::ShowCoin0() {
    if (engine::Text* t = t1.get()) t->text = internal::DoubleText(curencyMan().GetBalance(Coins::Coin0));
}

void cointest::ShowCoin1() {
    if (engine::Text* t = t2.get()) t->text = internal::DoubleText(curencyMan().GetBalance(Coins::Coin1));
}

}  // namespace ZELK

ENGINE_COMPONENT(ZELK::cointest);
