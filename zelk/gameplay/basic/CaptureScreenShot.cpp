#include "zelk/gameplay/basic/CaptureScreenShot.h"

#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/render/ScreenCapture.h"
#include "engine/storage/StorageService.h"

namespace ZELK {

HardData<int>& CaptureScreenShot::countHD() {
    if (!countHD_) countHD_ = std::make_unique<HardData<int>>("ZELK_SCREEN_CAPTURE_COUNT", 0);
    return *countHD_;
}

int CaptureScreenShot::count() { return countHD().value(); }
void CaptureScreenShot::SetCount(int value) { countHD().SetValue(value); }

std::string CaptureScreenShot::PathFor(int number) const {
    // A prefix that could leave the data folder is refused rather than followed.
    if (fileName.find_first_of("/\\") != std::string::npos || fileName.find("..") != std::string::npos)
        return {};
    return engine::persistentDataPath() + "/" + fileName + std::to_string(number) + ".png";
}

bool CaptureScreenShot::Capture() {
    int n = count();
    std::string path = PathFor(n);
    if (path.empty()) {
        engine::Log::Error("CaptureScreenShot on \"" + gameObject().name + "\": fileName \"" + fileName +
                           "\" must be a plain name, without folders");
        return false;
    }
    SetCount(n + 1);
    return engine::ScreenCapture::CaptureScreenshot(path);
}

void CaptureScreenShot::Update() {
    if (engine::Input::GetKeyDown(key)) Capture();
}

}  // namespace ZELK

ENGINE_COMPONENT(ZELK::CaptureScreenShot);
