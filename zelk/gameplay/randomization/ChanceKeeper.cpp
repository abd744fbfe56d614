#include "zelk/gameplay/randomization/ChanceKeeper.h"

#include "engine/core/Fields.h"
#include "engine/core/Log.h"

namespace ZELK {

void ChanceKeeper::Init() {
    clist = std::make_unique<PseudoChancedList<engine::PrefabRef>>();
    clist->Refresh(pseudoSize, pseudoStrength);
    for (const ElementChance& o : options) clist->Add(o.element, o.chance);
    clist->Normalize();
}

engine::PrefabRef ChanceKeeper::Roll() {
    if (!clist) {
        engine::Log::Error("Chance Manager not initialized...");
        return {};
    }
    return clist->Roll();
}

}  // namespace ZELK

ENGINE_ASSET(ZELK::ChanceKeeper);
