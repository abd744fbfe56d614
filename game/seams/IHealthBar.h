#pragma once
#include <string>

#include "engine/core/Math.h"

// The chunked health bar above a unit.
class IHealthBar {
public:
    virtual ~IHealthBar() = default;
    virtual void InitializeMaxHP(float maxHP, engine::Color barColor) = 0;
    virtual void LoadValue(float currentHP, float maxHP) = 0;
    virtual void SetBarName(const std::string& name) = 0;
    virtual void SetShown(bool shown) = 0;
};
