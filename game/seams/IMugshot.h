#pragma once
#include <string>

#include "engine/core/Math.h"

// A hero portrait, filled and darkened by the hero's spawn routine.
class IMugshot {
public:
    virtual ~IMugshot() = default;
    virtual void SetPhoto(const std::string& picture) = 0;
    virtual void SetBackground(engine::Color color) = 0;
    virtual engine::Color BlueTeamBG() const = 0;
    virtual engine::Color RedTeamColor() const = 0;
    virtual void ShowDarkener(bool shown) = 0;
    virtual void SetTimerText(const std::string& text) = 0;
};
