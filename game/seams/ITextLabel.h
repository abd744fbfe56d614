#pragma once
#include <string>

#include "engine/core/Math.h"

// A text label of the match interface.
class ITextLabel {
public:
    virtual ~ITextLabel() = default;
    virtual void SetText(const std::string& text) = 0;
    virtual std::string GetText() const = 0;
    virtual void SetColor(engine::Color color) = 0;
};
