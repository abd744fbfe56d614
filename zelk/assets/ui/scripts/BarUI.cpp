#include "zelk/assets/ui/scripts/BarUI.h"

#include <charconv>
#include <cmath>
#include <stdexcept>

#include "engine/core/Fields.h"
#include "engine/core/Time.h"
#include "zelk/extensions/ComponentExtender.h"

namespace ZELK {

ENGINE_COMPONENT(BarUI);

namespace {
// The shortest text that reads back as the same float.
std::string FloatText(float v) {
    char buf[32];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
    return ec == std::errc() ? std::string(buf, end) : std::string();
}

// Nearest integer, ties to even (the default rounding mode).
float RoundHalfEven(float v) { return std::nearbyint(v); }
}  // namespace

void BarUI::Start() {
    if (engine::Image* image = barImage.get()) {
        image->imageType = engine::Image::Type::Filled;
        image->fillMethod = fillMethod;
        image->fillOrigin = fillOrigin;
    }
    barTextObj = barText ? &barText->gameObject() : nullptr;
    IsActivated = true;
}

void BarUI::OnDisable() { LoadValue(valueTarget, valueMax, true, true); }

void BarUI::Fill(float fraction) {
    engine::Image* image = barImage.get();
    if (!image) return;
    image->fillAmount = fraction;
    if (colorLogic) image->color = colorLogic(fraction);
}

void BarUI::Refresh(float value, float maxValue, bool rounding) {
    Fill(value / maxValue);
    if (rounding) {
        value = RoundHalfEven(value);
        maxValue = RoundHalfEven(maxValue);
    }
    engine::GameObject* captionObject = barTextObj.get();
    engine::Text* caption = barText.get();
    auto show = [&] {
        if (captionObject && !captionObject->activeSelf()) captionObject->SetActive(true);
    };
    switch (textStyle) {
        case BarTextStyle::NONE:
            if (captionObject) captionObject->SetActive(false);
            return;
        case BarTextStyle::NUMBER:
            show();
            if (caption) caption->text = FloatText(value);
            return;
        case BarTextStyle::RATIO:
            show();
            if (caption) caption->text = FloatText(value) + "/" + FloatText(maxValue);
            return;
        case BarTextStyle::PERCENTAGE:
            show();
            if (caption) caption->text = std::to_string(engine::Mathf::RoundToInt(value)) + "%";
            return;
    }
    throw std::invalid_argument("Undefined style");
}

void BarUI::LoadValue(float targetValue, float maxValue, bool instant, bool textRounding,
                      std::function<void()> onExpectedToBeDone) {
    if (!barTextObj && barText) barTextObj = &barText->gameObject();

    // A hidden bar cannot run its glide, and nobody would see it.
    if (instant || !gameObject().activeInHierarchy()) {
        valueTarget = targetValue;
        valueMax = maxValue;
        Fill(targetValue / maxValue);
        Refresh(targetValue, maxValue, textRounding);
        valueVisible = targetValue;
        if (glideRunning_) {
            glideRunning_ = false;
            StopRoutine(runningRoutine);
            runningRoutine = {};
        }
        if (onExpectedToBeDone) onExpectedToBeDone();
        return;
    }

    if (valueVisible != valueTarget && GlideStep(glideRunning_ ? glideRounding_ : textRounding) &&
        glideRunning_) {
        // The glide under way has arrived: it ends here, and a new one starts below.
        glideRunning_ = false;
        StopRoutine(runningRoutine);
        runningRoutine = {};
    }

    valueInitial = valueVisible;
    valueTarget = targetValue;
    valueMax = maxValue;
    timeSpan = std::fabs(targetValue / maxValue - valueInitial / maxValue) * 100.0f / perCentPerSec;
    startTime = engine::Time::time();
    lastTextUpdateTime = -100000.0f;

    if (onExpectedToBeDone)
        ComponentExtender::Add_DelayedAct(this, std::move(onExpectedToBeDone), timeSpan + 0.01f);

    if (!glideRunning_) {
        glideRunning_ = true;
        glideRounding_ = textRounding;
        engine::RoutineHandle handle = StartRoutine(Glide(textRounding));
        // The first step runs inside StartRoutine and may already have arrived.
        runningRoutine = glideRunning_ ? handle : engine::RoutineHandle{};
        if (!handle) glideRunning_ = false;
    }
}

bool BarUI::GlideStep(bool textRounding) {
    float now = engine::Time::time();
    if (now >= startTime + timeSpan) {
        valueVisible = valueTarget;
        Refresh(valueTarget, valueMax, textRounding);
        return true;
    }
    float t = engine::Mathf::Clamp01((now - startTime) / timeSpan);
    valueVisible = valueInitial + (valueTarget - valueInitial) * t;
    if (now > lastTextUpdateTime + textUpdateInterval) {
        Refresh(valueVisible, valueMax, textRounding);
        lastTextUpdateTime = now;
    } else {
        Fill(valueVisible / valueMax);
    }
    return false;
}

engine::Routine BarUI::Glide(bool textRounding) {
    // A caption that fails ends the routine; the bar must not go on thinking that it glides.
    while (true) {
        bool arrived = false;
        try {
            arrived = GlideStep(textRounding);
        } catch (...) {
            glideRunning_ = false;
            runningRoutine = {};
            throw;
        }
        if (arrived) {
            glideRunning_ = false;
            runningRoutine = {};
            co_return;
        }
        co_await engine::NextFrame();
    }
}

void BarUI::SetActive(bool active, bool resetToZero) {
    if (IsActivated == active) return;
    IsActivated = active;
    if (resetToZero) {
        valueVisible = 0;
        valueTarget = 0;
    }
    LoadValue(valueTarget, valueMax, true, true);
    if (engine::GameObject* root = rootObject.get()) root->SetActive(active);
}

}  // namespace ZELK
