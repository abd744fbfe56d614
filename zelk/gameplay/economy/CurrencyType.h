#pragma once
#include "engine/core/Enum.h"

namespace ZELK {

// The toolkit's meta-game currencies, kept by Currency.
enum class CurrencyType : int {
    COIN = 0,
    XP = 1,
    LVL = 2,
    ENERGY = 3,
    STAR = 4,
};

}  // namespace ZELK

ENGINE_ENUM(ZELK::CurrencyType, {"COIN", ZELK::CurrencyType::COIN}, {"XP", ZELK::CurrencyType::XP},
            {"LVL", ZELK::CurrencyType::LVL}, {"ENERGY", ZELK::CurrencyType::ENERGY},
            {"STAR", ZELK::CurrencyType::STAR});
