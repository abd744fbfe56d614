/*
 * Supplies the parts of the balance book that do not depend on the currency type: the type name
 * used in storage keys, and the checks that keep balances finite and at least 0.
 */
#include "zelk/gameplay/economy/CurrencyManager.h"

#include "engine/core/ComponentType.h"
#include "engine/core/Log.h"

namespace ZELK::internal {

std::string CurrencyTypeName(const std::type_info& type) {
    std::string name = engine::internal::Demangle(type.name());
    std::size_t colon = name.rfind("::");
    // "ZELK::CurrencyType" has its last "::" at 4, so the name starts at 6. The result is part of
    // the storage key; a different text would lose sight of stored balances.
    return colon == std::string::npos ? name : name.substr(colon + 2);
}

// Only judges and logs; the caller writes the initial value back.
bool CheckStoredBalance(const std::string& key, double balance, double initialValue) {
    if (std::isfinite(balance) && balance >= 0) return true;
    engine::Log::Error("Currency \"" + key + "\": the stored balance " + DoubleText(balance) +
                       " is not an amount of at least 0; it starts again from " + DoubleText(initialValue));
    return false;
}

void ErrorNotAnAmount(const std::string& idText, double change) {
    engine::Log::Error("Currency " + idText + ": a change of " + DoubleText(change) +
                       (std::isfinite(change) ? " would make the balance infinite" : " is not an amount") +
                       "; the balance stays");
}

double SaneInitialBalance(const std::string& idText, double initValue) {
    if (std::isfinite(initValue) && initValue >= 0) return initValue;
    engine::Log::Error("Currency " + idText + ": the initial balance " + DoubleText(initValue) +
                       " is not an amount of at least 0; it starts from 0");
    return 0;
}

}  // namespace ZELK::internal
