#pragma once
#include <functional>

#include "engine/core/Application.h"
#include "engine/core/Math.h"
#include "engine/input/KeyCode.h"

namespace engine {

// The pointer as the frame sees it: mouse or first finger, or a scripted source for tests and autoplay.
// Positions are pixels with the origin at the bottom-left corner. Down and up hold for the whole frame.
class Input {
public:
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButton(int button);
    static bool GetMouseButtonUp(int button);
    static Vector3 mousePosition();
    static bool GetKeyDown(int key);  // SDL keycodes; window runs only
    static bool GetKeyDown(KeyCode key);
    // The window's key for a stored key code; 0 for codes it has no key for.
    static int WindowKey(KeyCode key);
};

class Screen {
public:
    static int width();
    static int height();
};

struct PointerSample {
    Vector2 position;
    bool held = false;
};

// Samples the pointer once per frame at FrameBegin and keeps the edges for the frame.
class InputService : public Service {
public:
    explicit InputService(Application& app);
    static InputService& Current();

    // The window feeds what SDL reports; tests and autoplay set a source that is asked once per frame.
    void SetPlatformPointer(Vector2 position, bool held) { platform_ = {position, held}; }
    void SetScriptedSource(std::function<PointerSample()> source) { scripted_ = std::move(source); }
    void ClearScriptedSource() { scripted_ = nullptr; }
    // Told the pointer of every frame once it is sampled, whatever its source; for recordings.
    void SetSampleObserver(std::function<void(const PointerSample&)> observer) {
        observer_ = std::move(observer);
    }
    // Ignored while the size is held: a replay keeps the recorded screen whatever the window does.
    void SetScreenSize(int w, int h) {
        if (sizeHeld_) return;
        width_ = w;
        height_ = h;
    }
    void HoldScreenSize(int w, int h) {
        sizeHeld_ = false;
        SetScreenSize(w, h);
        sizeHeld_ = true;
    }
    void PressKey(int key) { keysDown_.push_back(key); }

    void FrameBegin() override;

    PointerSample current() const { return current_; }
    bool down() const { return down_; }
    bool up() const { return up_; }
    bool KeyDown(int key) const;
    int width() const { return width_; }
    int height() const { return height_; }

private:
    std::function<PointerSample()> scripted_;
    std::function<void(const PointerSample&)> observer_;
    PointerSample platform_;
    PointerSample current_;
    bool down_ = false;
    bool up_ = false;
    int width_;
    int height_;
    bool sizeHeld_ = false;
    std::vector<int> keysDown_;
    std::vector<int> keysThisFrame_;
};

}  // namespace engine
