#pragma once
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "zelk/assets/ui/scripts/BarTextStyle.h"

namespace ZELK {

// A filled bar with an optional caption that glides to a new value at perCentPerSec percent of the
// whole bar per second of scaled game time.
class BarUI : public engine::Component {
public:
    bool log = false;
    float perCentPerSec = 100;        // [Limit: 0 ... 5000]
    float textUpdateInterval = 0.1f;  // seconds between caption refreshes during a glide
    BarTextStyle textStyle = BarTextStyle::NONE;
    engine::Image::FillMethod fillMethod = engine::Image::FillMethod::Horizontal;
    int fillOrigin = 0;
    engine::Ref<engine::Image> barImage;
    engine::Ref<engine::Text> barText;
    engine::Ref<engine::GameObject> rootObject;
    // When set, colours the bar from its fill fraction whenever the fill changes.
    std::function<engine::Color(float)> colorLogic;

    template <class V>
    void Fields(V& v) {
        v("log", log);
        v("perCentPerSec", perCentPerSec);
        v("textUpdateInterval", textUpdateInterval);
        v("textStyle", textStyle);
        v("fillMethod", fillMethod);
        v("fillOrigin", fillOrigin);
        v("barImage", barImage);
        v("barText", barText);
        v("rootObject", rootObject);
    }

    engine::Ref<engine::GameObject> barTextObj;
    engine::RoutineHandle runningRoutine;
    bool IsActivated = false;
    float valueInitial = 0;
    float lastTextUpdateTime = 0;
    float valueVisible = 0;
    float valueTarget = 0;
    float valueMax = 0;
    float timeSpan = 0;
    float startTime = 0;

    // Shows targetValue out of maxValue, at once or gliding; onExpectedToBeDone runs when the bar
    // should have arrived (at once for an instant load). An undefined textStyle throws "Undefined style".
    void LoadValue(float targetValue, float maxValue, bool instant, bool textRounding,
                   std::function<void()> onExpectedToBeDone = nullptr);
    void SetActive(bool active, bool resetToZero);

    void Start() override;
    void OnDisable() override;

private:
    engine::Routine Glide(bool textRounding);
    // One step of the glide; true when it has arrived.
    bool GlideStep(bool textRounding);
    void Fill(float fraction);
    void Refresh(float value, float maxValue, bool rounding);
    bool glideRunning_ = false;
    bool glideRounding_ = false;
};

}  // namespace ZELK
