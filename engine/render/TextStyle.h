#pragma once

namespace engine {

// Where text sits in its rectangle.
enum class TextAlignment {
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

struct TextStyle {
    float fontSize = 14.0f;  // em size in the caller's units
    TextAlignment alignment = TextAlignment::UpperLeft;
    bool wrap = true;          // break lines at the rectangle's width; false lets them run past it
    float lineSpacing = 1.0f;  // multiplies the font's line height
    bool bold = false;         // the bold face of the font
};

}  // namespace engine
