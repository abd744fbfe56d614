/*
 * Keeps a single currency book, built and seeded on first use and destroyed by an Application
 * reset hook. Reads and changes of balances go through coinMan(), so the seeding comes before
 * them. Spend and Earn check the amount first, while Transaction accepts either sign and leaves
 * the checks to ChangeBy.
 */
#include "zelk/gameplay/economy/Currency.h"

#include <cmath>
#include <memory>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "zelk/game_type_management/BuildSpecManager.h"

namespace ZELK {

namespace {
std::unique_ptr<CurrencyManager<CurrencyType>>& Book() {
    static std::unique_ptr<CurrencyManager<CurrencyType>> book;
    return book;
}

bool IsAmount(CurrencyType type, double value, const char* operation) {
    if (std::isfinite(value) && value >= 0) return true;
    engine::Log::Error(std::string("Currency.") + operation + "(" + engine::EnumName(type) + ", " +
                       internal::DoubleText(value) + "): the amount must be a finite number of at least 0");
    return false;
}
}  // namespace

const bool Currency::resetRegistered_ = [] {
    // References obtained from coinMan() end here; the next call builds a new book.
    engine::Application::AddResetHook([] { Book().reset(); });
    return true;
}();

CurrencyManager<CurrencyType>& Currency::coinMan() {
    if (!Book()) {
        Book() = std::make_unique<CurrencyManager<CurrencyType>>();
        // Seeded before the book is handed out, because EnsureInit leaves an existing currency
        // alone and any other access would create it at 0. XP and ENERGY do start that way.
        Book()->EnsureInit(CurrencyType::COIN, BuildSpecManager::initialCoinBonus());
        Book()->EnsureInit(CurrencyType::LVL, 1);
        Book()->EnsureInit(CurrencyType::STAR, 100);
    }
    return *Book();
}

double Currency::Balance(CurrencyType type) { return coinMan().GetBalance(type); }

void Currency::Transaction(CurrencyType type, double value) {
    if (value < 0 && BuildSpecManager::disableCoinReduction()) return;
    coinMan().ChangeBy(type, value);
}

bool Currency::Spend(CurrencyType type, double value) {
    if (!IsAmount(type, value, "Spend")) return false;
    // Comes after the amount check, so a bad amount is refused in these builds too.
    if (BuildSpecManager::disableCoinReduction()) return true;
    // Spending the whole balance is allowed: 50 of 50 leaves 0.
    if (value > Balance(type)) return false;
    coinMan().ChangeBy(type, -value);
    return true;
}

void Currency::Earn(CurrencyType type, double value) {
    if (!IsAmount(type, value, "Earn")) return;
    coinMan().ChangeBy(type, value);
}

}  // namespace ZELK
