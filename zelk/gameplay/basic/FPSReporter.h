#pragma once
#include <climits>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Text.h"

namespace ZELK {

// Shows the frame rate in the text label beside it: the current rate, refreshed ten times a second,
// and the lowest rate of about the last second. Rates come from scaled game time.
class FPSReporter : public engine::Component {
public:
    bool dontDestroy = false;  // keep the parent object (or this one, at the top) across scene loads
    int targetFrameRate = -1;  // [frames/s, -1..120] asked of the application when above 0

    template <class V>
    void Fields(V& v) {
        v("dontDestroy", dontDestroy);
        v("targetFrameRate", targetFrameRate);
    }

    int shownRate() const { return shownRate_; }
    int lowestRate() const { return lowestRate_; }

    void Start() override;
    void Update() override;

private:
    engine::Ref<engine::Text> label_;
    float lastFrameTime_ = 0;
    int currentRate_ = 0;
    int shownRate_ = 0;
    int lowestRate_ = INT_MAX;  // none yet: the first rate takes its place
    float lowestTime_ = 0;
    float lastDisplayTime_ = 0;
};

}  // namespace ZELK
