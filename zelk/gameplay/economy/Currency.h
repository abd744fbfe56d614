#pragma once
#include "zelk/gameplay/economy/CurrencyManager.h"
#include "zelk/gameplay/economy/CurrencyType.h"

namespace ZELK {

// The static front of the toolkit's currency book. Coins start at the build's initialCoinBonus, levels
// at 1 and stars at 100; in builds with disableCoinReduction nothing is ever taken away. The book lives
// from its first use to the end of the Application; main thread only.
class Currency {
public:
    static CurrencyManager<CurrencyType>& coinMan();
    static double Balance(CurrencyType type);
    // Adds `value` (either sign); a decrease larger than the balance, or any decrease while
    // disableCoinReduction holds, does nothing.
    static void Transaction(CurrencyType type, double value);
    // Takes `value` [Limit: >= 0] away; false when it is more than the balance. With
    // disableCoinReduction: true, and the balance stays. A negative or non-finite value is refused
    // (false, with an error line): spending it would earn.
    static bool Spend(CurrencyType type, double value);
    // Adds `value` [Limit: >= 0]; a negative or non-finite value is refused with an error line.
    static void Earn(CurrencyType type, double value);
    static bool Spend(double value) { return Spend(CurrencyType::COIN, value); }
    static void Earn(double value) { Earn(CurrencyType::COIN, value); }

private:
    static const bool resetRegistered_;
};

}  // namespace ZELK
