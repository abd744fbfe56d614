#pragma once
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeinfo>

#include "engine/core/Enum.h"
#include "engine/core/Event.h"
#include "zelk/gameplay/utility/HardData.h"

namespace ZELK {

namespace internal {
// The name of an enumeration type without its namespaces ("CurrencyType").
std::string CurrencyTypeName(const std::type_info& type);
// Checks a balance read from the store; false, with an error line naming the key, when it is not a
// finite amount of at least 0.
bool CheckStoredBalance(const std::string& key, double balance, double initialValue);
void ErrorNotAnAmount(const std::string& idText, double change);
// `initValue` when it is a finite amount of at least 0; else 0, with an error line.
double SaneInitialBalance(const std::string& idText, double initValue);
}  // namespace internal

// A book of persistent balances, one per value of the currency enumeration T, each kept in a
// HardData<double> under "BALANCE_{type}_{value}". A balance never goes below 0 and is never set to a
// value that is not finite. Owned by its creator; main thread only.
template <class T>
class CurrencyManager {
public:
    using Listener = engine::Event<>::Handler;
    using Token = engine::Event<>::Token;

    CurrencyManager() = default;
    // Its balances call back into it: it stays where it was made.
    CurrencyManager(const CurrencyManager&) = delete;
    CurrencyManager& operator=(const CurrencyManager&) = delete;

    // One currency's balance; the store is first read when the balance is first read.
    class CurrencyNatural {
    public:
        CurrencyNatural(T ID, double initValue, Listener onChange)
            : id(ID),
              idText(engine::EnumName(ID)),
              hardDataID("BALANCE_" + internal::CurrencyTypeName(typeid(T)) + "_" + idText),
              initialValue(internal::SaneInitialBalance(idText, initValue)) {
            onBalanceChanged.Add(std::move(onChange));
        }
        CurrencyNatural(const CurrencyNatural&) = delete;
        CurrencyNatural& operator=(const CurrencyNatural&) = delete;

        const T id;
        const std::string idText;
        const std::string hardDataID;
        const double initialValue;
        // Raised after every change of the balance, once it is stored.
        engine::Event<> onBalanceChanged;

        double balance() { return Stored().value(); }
        // False when a decrease is larger than the balance (a decrease to exactly 0 is valid), or when
        // the change is not a finite number or would make the balance infinite.
        bool IsChangeValid(double value) {
            if (!std::isfinite(value) || !std::isfinite(balance() + value)) return false;
            return !(value < 0 && balance() < -value);
        }
        void ChangeValueBy(double value) {
            if (!IsChangeValid(value)) return;
            Stored() = balance() + value;
            onBalanceChanged.Invoke();
        }

    private:
        HardData<double>& Stored() {
            if (!balance_) {
                balance_ = std::make_unique<HardData<double>>(hardDataID, initialValue);
                if (!internal::CheckStoredBalance(hardDataID, balance_->value(), initialValue))
                    balance_->SetValue(initialValue);
            }
            return *balance_;
        }
        std::unique_ptr<HardData<double>> balance_;
    };

    std::map<T, std::unique_ptr<CurrencyNatural>> naturals;
    std::map<T, engine::Event<>> balanceChangeEvents;

    // Creates the currency with the initial balance `ini` unless it exists; an existing one keeps its own.
    void EnsureInit(T id, double ini) {
        if (naturals.count(id)) return;
        balanceChangeEvents[id];
        // The listeners are looked up at each change, so those added later are reached too.
        naturals[id] =
            std::make_unique<CurrencyNatural>(id, ini, [this, id] { balanceChangeEvents[id].Invoke(); });
    }
    Token AddListner_BalanceChanged(T id, Listener onChange) {
        EnsureInit(id, 0);
        return balanceChangeEvents[id].Add(std::move(onChange));
    }
    template <class O>
    Token AddListner_BalanceChanged(T id, O* object, void (O::*method)()) {
        EnsureInit(id, 0);
        return balanceChangeEvents[id].Add(object, method);
    }
    void RemoveListner_BalanceChanged(T id, Token token) {
        EnsureInit(id, 0);
        balanceChangeEvents[id].Remove(token);
    }
    template <class O>
    void RemoveListner_BalanceChanged(T id, O* object, void (O::*method)()) {
        EnsureInit(id, 0);
        balanceChangeEvents[id].Remove(object, method);
    }
    // Adds `change` to the balance and runs the listeners; false, changing nothing, when a decrease is
    // larger than the balance. A change that is not a finite number is refused with an error line.
    bool ChangeBy(T id, double change) {
        EnsureInit(id, 0);
        CurrencyNatural& natural = *naturals[id];
        if (!std::isfinite(change) || !std::isfinite(natural.balance() + change)) {
            internal::ErrorNotAnAmount(natural.idText, change);
            return false;
        }
        if (change < 0 && natural.balance() < -change) return false;
        natural.ChangeValueBy(change);
        return true;
    }
    double GetBalance(T id) {
        EnsureInit(id, 0);
        return naturals[id]->balance();
    }
};

}  // namespace ZELK
