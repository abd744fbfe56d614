#pragma once

namespace engine {

// Keys that code above the engine asks Input::GetKeyDown about; the values are SDL's keycodes.
struct KeyCode {
    static constexpr int Escape = 27;
    static constexpr int F12 = 0x40000045;
    static constexpr int RightArrow = 0x4000004F;
    static constexpr int LeftArrow = 0x40000050;
    static constexpr int DownArrow = 0x40000051;
    static constexpr int UpArrow = 0x40000052;
};

}  // namespace engine
