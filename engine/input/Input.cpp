#include "engine/input/Input.h"

#include <SDL_keycode.h>

#include <algorithm>

namespace engine {

ENGINE_SERVICE(InputService, 0);

InputService::InputService(Application& app)
    : width_(app.options().screenWidth), height_(app.options().screenHeight) {}

InputService& InputService::Current() { return *Application::Current().GetService<InputService>(); }

void InputService::FrameBegin() {
    bool was = current_.held;
    current_ = scripted_ ? scripted_() : platform_;
    if (observer_) observer_(current_);
    down_ = current_.held && !was;
    up_ = !current_.held && was;
    keysThisFrame_ = std::move(keysDown_);
    keysDown_.clear();
}

bool InputService::KeyDown(int key) const {
    return std::find(keysThisFrame_.begin(), keysThisFrame_.end(), key) != keysThisFrame_.end();
}

// Only the primary button (0) exists on a phone; other buttons never press.
bool Input::GetMouseButtonDown(int button) { return button == 0 && InputService::Current().down(); }
bool Input::GetMouseButton(int button) { return button == 0 && InputService::Current().current().held; }
bool Input::GetMouseButtonUp(int button) { return button == 0 && InputService::Current().up(); }
Vector3 Input::mousePosition() { return Vector3(InputService::Current().current().position); }
bool Input::GetKeyDown(int key) { return InputService::Current().KeyDown(key); }
bool Input::GetKeyDown(KeyCode key) {
    int windowKey = WindowKey(key);
    return windowKey != 0 && GetKeyDown(windowKey);
}

int Input::WindowKey(KeyCode key) {
    int code = static_cast<int>(key);
    // Below 128 the codes are the characters themselves, as the window's are.
    if (code > 0 && code < 128) return code;
    if (key >= KeyCode::F1 && key <= KeyCode::F12) return SDLK_F1 + (code - static_cast<int>(KeyCode::F1));
    switch (key) {
        case KeyCode::UpArrow:
            return SDLK_UP;
        case KeyCode::DownArrow:
            return SDLK_DOWN;
        case KeyCode::RightArrow:
            return SDLK_RIGHT;
        case KeyCode::LeftArrow:
            return SDLK_LEFT;
        case KeyCode::Insert:
            return SDLK_INSERT;
        case KeyCode::Home:
            return SDLK_HOME;
        case KeyCode::End:
            return SDLK_END;
        case KeyCode::PageUp:
            return SDLK_PAGEUP;
        case KeyCode::PageDown:
            return SDLK_PAGEDOWN;
        default:
            return 0;
    }
}

int Screen::width() { return InputService::Current().width(); }
int Screen::height() { return InputService::Current().height(); }

}  // namespace engine
