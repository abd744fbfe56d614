#pragma once

namespace engine {

// Where text or a group of children sits inside a rectangle.
enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

}  // namespace engine

#include "engine/core/Enum.h"
ENGINE_ENUM(engine::TextAnchor, {"UpperLeft", engine::TextAnchor::UpperLeft},
            {"UpperCenter", engine::TextAnchor::UpperCenter}, {"UpperRight", engine::TextAnchor::UpperRight},
            {"MiddleLeft", engine::TextAnchor::MiddleLeft},
            {"MiddleCenter", engine::TextAnchor::MiddleCenter},
            {"MiddleRight", engine::TextAnchor::MiddleRight}, {"LowerLeft", engine::TextAnchor::LowerLeft},
            {"LowerCenter", engine::TextAnchor::LowerCenter}, {"LowerRight", engine::TextAnchor::LowerRight});
