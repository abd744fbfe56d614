#include "zelk/gameplay/input_recognition/Input_DefaultMouse.h"

#include "engine/input/Input.h"

namespace ZELK {

bool Input_DefaultMouse::IsDown(int index) { return engine::Input::GetMouseButtonDown(index); }
bool Input_DefaultMouse::IsActive(int index) { return engine::Input::GetMouseButton(index); }
bool Input_DefaultMouse::IsUp(int index) { return engine::Input::GetMouseButtonUp(index); }

engine::Vector2 Input_DefaultMouse::Position() {
    engine::Vector3 p = engine::Input::mousePosition();
    return {p.x, p.y};
}

}  // namespace ZELK
