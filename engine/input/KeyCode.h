#pragma once
#include "engine/core/Enum.h"

namespace engine {

// Keys by the numbering that stored settings use (Insert is 277); Input maps them to the window's keys.
enum class KeyCode : int {
    None = 0,
    Backspace = 8,
    Tab = 9,
    Return = 13,
    Escape = 27,
    Space = 32,
    Delete = 127,
    UpArrow = 273,
    DownArrow = 274,
    RightArrow = 275,
    LeftArrow = 276,
    Insert = 277,
    Home = 278,
    End = 279,
    PageUp = 280,
    PageDown = 281,
    F1 = 282,
    F12 = 293,
};

}  // namespace engine

ENGINE_ENUM(engine::KeyCode, {"None", engine::KeyCode::None}, {"Backspace", engine::KeyCode::Backspace},
            {"Tab", engine::KeyCode::Tab}, {"Return", engine::KeyCode::Return},
            {"Escape", engine::KeyCode::Escape}, {"Space", engine::KeyCode::Space},
            {"Delete", engine::KeyCode::Delete}, {"Insert", engine::KeyCode::Insert},
            {"UpArrow", engine::KeyCode::UpArrow}, {"DownArrow", engine::KeyCode::DownArrow},
            {"RightArrow", engine::KeyCode::RightArrow}, {"LeftArrow", engine::KeyCode::LeftArrow},
            {"Home", engine::KeyCode::Home}, {"End", engine::KeyCode::End},
            {"PageUp", engine::KeyCode::PageUp}, {"PageDown", engine::KeyCode::PageDown},
            {"F1", engine::KeyCode::F1}, {"F12", engine::KeyCode::F12});
