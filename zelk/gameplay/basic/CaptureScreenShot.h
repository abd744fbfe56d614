#pragma once
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/input/KeyCode.h"
#include "zelk/gameplay/utility/HardData.h"

namespace ZELK {

// Saves a numbered picture of the screen when its key goes down. Numbers carry on across runs from
// the stored count. Pictures go to the data folder as fileName + number + ".png"; fileName is a plain
// name prefix, never a path.
class CaptureScreenShot : public engine::Component {
public:
    engine::KeyCode key = engine::KeyCode::Insert;
    std::string fileName = "screenshot_";

    template <class V>
    void Fields(V& v) {
        v("key", key);
        v("fileName", fileName);
    }

    // The stored count, created on first use.
    int count();
    void SetCount(int value);
    // Takes the picture at once; false (with a line naming the reason) when it cannot.
    bool Capture();
    // Where the picture with this number goes; empty when fileName is not a plain prefix.
    std::string PathFor(int number) const;

    void Update() override;

private:
    HardData<int>& countHD();
    std::unique_ptr<HardData<int>> countHD_;
};

}  // namespace ZELK
