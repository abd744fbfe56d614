/*
 * Follows one balance and animates a label towards it. While enabled it is a listener of the
 * currency book; each change stores the new goal, stops the running count and starts another from
 * the value shown at that moment. The count works from elapsed real time, so late steps do not
 * lengthen it, and it ends on the exact balance. OnDisable must name the same currency as OnEnable
 * for the listener to be found.
 */
#include "zelk/gameplay/economy/CurrencyTracker.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Fields.h"
#include "engine/core/Time.h"
#include "engine/ui/Text.h"
#include "zelk/extensions/MathExtender.h"
#include "zelk/gameplay/economy/Currency.h"

namespace ZELK {

namespace {
// Steps of a count: timeToAnimate / stepTime, halves to even, at least 1. The loop ends once the count
// has arrived, so a very small step cannot stretch it.
int StepCount(float timeToAnimate, float stepTime) {
    // With 1 s and 0.05 s this gives 20 steps.
    double n = std::nearbyint(static_cast<double>(timeToAnimate) / static_cast<double>(stepTime));
    // Written as a negation so that NaN, as from 0 / 0, also gives 1; the cap below keeps the
    // conversion to int in range.
    if (!(n >= 1)) return 1;
    return n > 1e6 ? 1000000 : static_cast<int>(n);
}
}  // namespace

void CurrencyTracker::OnEnable() {
    savedValue = Currency::Balance(currencyType);
    displayValue = savedValue;
    Show();
    StopCount();
    Currency::coinMan().AddListner_BalanceChanged(currencyType, this, &CurrencyTracker::OnCoinChange);
}

void CurrencyTracker::OnDisable() {
    Currency::coinMan().RemoveListner_BalanceChanged(currencyType, this, &CurrencyTracker::OnCoinChange);
}

void CurrencyTracker::OnCoinChange() {
    savedValue = Currency::Balance(currencyType);
    // Two counts at once would both write displayValue, so the old one goes first.
    StopCount();
    runningTextRoutine = StartRoutine(CountTo());
}

void CurrencyTracker::StopCount() {
    if (runningTextRoutine) StopRoutine(runningTextRoutine);
    runningTextRoutine = {};
}

void CurrencyTracker::Show() {
    if (engine::Text* label = coinDisplayText.get()) label->text = MathExtender::IdleFormatter(displayValue);
}

engine::Routine CurrencyTracker::CountTo() {
    double startTime = engine::Time::realtimeSinceStartup();
    // A zero, negative or non-finite time becomes 0, which skips the loop and shows the balance at
    // once.
    const float duration = std::isfinite(timeToAnimate) && timeToAnimate > 0 ? timeToAnimate : 0.0f;
    const int n = StepCount(duration, stepTime);
    const float stepWait = duration / static_cast<float>(n);
    const double startValue = displayValue;
    const double d = savedValue - startValue;
    const double low = std::min(startValue, savedValue);
    const double high = std::max(startValue, savedValue);
    for (int i = 0; i < n && duration > 0; ++i) {
        while (pauseExternal) {
            co_await engine::NextFrame();
            // Moves the start later by each held frame, or the count would leap ahead when the
            // hold ends.
            startTime += engine::Time::deltaTime();
        }
        co_await engine::Wait(stepWait);
        double t = std::clamp((engine::Time::realtimeSinceStartup() - startTime) / duration, 0.0, 1.0);
        // Going from 100 to 300, 0.25 s into a 1 s count shows 150. The clamp keeps rounding from
        // passing either end.
        displayValue = std::clamp(startValue + d * t, low, high);
        Show();
        if (t >= 1) break;
    }
    // Sets the goal itself, since the loop may run out of steps before t reaches 1.
    displayValue = savedValue;
    Show();
    // Cleared so that StopCount does not try to stop a routine that has finished.
    runningTextRoutine = {};
}

}  // namespace ZELK

ENGINE_COMPONENT(ZELK::CurrencyTracker);
