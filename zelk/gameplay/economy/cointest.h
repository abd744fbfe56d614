#pragma once
#include "engine/core/Component.h"
#include "engine/core/Enum.h"
#include "engine/core/Object.h"
#include "zelk/gameplay/economy/CurrencyManager.h"

namespace engine {
class Text;
}

namespace ZELK {

enum class Coins : int {
    Coin0 = 0,
    Coin1 = 1,
};

// A development check of a currency book of its own: the arrow keys change two balances, shown in two
// labels (up and down: Coin0 by 25, left and right: Coin1 by 10). The class keeps its lower-case name:
// scenes name it so.
class cointest : public engine::Component {
public:
    engine::Ref<engine::Text> t1;
    engine::Ref<engine::Text> t2;

    template <class V>
    void Fields(V& v) {
        v("t1", t1);
        v("t2", t2);
    }

    // Made on first use; lives until the Application ends.
    static CurrencyManager<Coins>& curencyMan();

    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void ShowCoin0();
    void ShowCoin1();
    static const bool resetRegistered_;
};

}  // namespace ZELK

ENGINE_ENUM(ZELK::Coins, {"Coin0", ZELK::Coins::Coin0}, {"Coin1", ZELK::Coins::Coin1});
