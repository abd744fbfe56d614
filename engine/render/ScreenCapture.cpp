#include "engine/render/ScreenCapture.h"

#include "engine/render/RenderService.h"

namespace engine {

bool ScreenCapture::CaptureScreenshot(const std::string& path) {
    return RenderService::Current().SaveScreenshot(path);
}

}  // namespace engine
