#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "zelk/gameplay/economy/CurrencyType.h"

namespace engine {
class Text;
}

namespace ZELK {

// Shows one balance of the Currency book in a text label (as IdleFormatter writes it) and counts the
// shown value towards every new balance. Listens to the book while enabled.
class CurrencyTracker : public engine::Component {
public:
    engine::Ref<engine::Text> coinDisplayText;
    CurrencyType currencyType = CurrencyType::COIN;
    float timeToAnimate = 1;  // [s, >= 0] length of the count
    float stepTime = 0.05f;   // [s, > 0] nominal time between two shown values
    // While true the count holds where it is; other components set it.
    bool pauseExternal = false;

    double savedValue = 0;    // the balance the display heads for
    double displayValue = 0;  // the value shown now
    engine::RoutineHandle runningTextRoutine;

    template <class V>
    void Fields(V& v) {
        v("coinDisplayText", coinDisplayText);
        v("currencyType", currencyType);
        v("timeToAnimate", timeToAnimate);
        v("stepTime", stepTime);
        v("pauseExternal", pauseExternal);
    }

    void OnEnable() override;
    void OnDisable() override;
    void OnCoinChange();

private:
    engine::Routine CountTo();
    void Show();
    void StopCount();
};

}  // namespace ZELK
