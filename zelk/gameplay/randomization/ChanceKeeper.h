#pragma once
#include <memory>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/core/Limit.h"
#include "zelk/gameplay/randomization/ElementChance.h"
#include "zelk/gameplay/randomization/PseudoChancedList.h"

namespace ZELK {

// A stored list of templates with chances, rolled through a PseudoChancedList after Init.
class ChanceKeeper : public engine::Asset {
public:
    int pseudoSize = 10;        // window of the working list
    float pseudoStrength = 10;  // tightness of the working list
    std::vector<ElementChance> options;
    std::unique_ptr<PseudoChancedList<engine::PrefabRef>> clist;  // none until Init

    template <class V>
    void Fields(V& v) {
        v("pseudoSize", pseudoSize, engine::Limit(0, 100000));
        v("pseudoStrength", pseudoStrength);
        v("options", options);
    }

    // Builds the working list from the options, in order, normalised.
    void Init();
    // The next template; none, with "Chance Manager not initialized...", before Init.
    engine::PrefabRef Roll();
};

}  // namespace ZELK
