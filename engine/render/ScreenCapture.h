#pragma once
#include <string>

namespace engine {

class ScreenCapture {
public:
    // Saves this frame's picture as PNG once it is drawn; false (with a warning) when there is no window.
    static bool CaptureScreenshot(const std::string& path);
};

}  // namespace engine
