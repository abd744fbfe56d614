#include "engine/input/Input.h"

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

int Screen::width() { return InputService::Current().width(); }
int Screen::height() { return InputService::Current().height(); }

}  // namespace engine
