#pragma once
#include <string>

#include "engine/core/Math.h"

// The floating text that rises where experience was gained.
class IFloatyText {
public:
    virtual ~IFloatyText() = default;
    virtual void Load(const std::string& val, engine::Color c) = 0;
};
