#include "zelk/gameplay/randomization/Arbitrator.h"

#include "engine/core/Application.h"
#include "zelk/gameplay/randomization/ChancedList.h"

namespace ZELK {

namespace {
ChancedList<SpawnPriority*>& Shared() {
    static ChancedList<SpawnPriority*> list;
    return list;
}
}  // namespace

const bool Arbitrator::resetRegistered_ = [] {
    engine::Application::AddResetHook([] { Shared().Clear(); });
    return true;
}();

SpawnPriority* Arbitrator::GetSpawnSelection(std::vector<SpawnPriority>& priorities) {
    ChancedList<SpawnPriority*>& list = Shared();
    list.Clear();
    SpawnPriority* chosen = nullptr;
    for (SpawnPriority& p : priorities) {
        if (p.IsOutOfStock() || p.IsTooManyAlready()) continue;
        if (p.IsPresenceBelowNeededStockLevel()) {
            chosen = &p;
            break;
        }
        list.Add(&p, p.probability);
    }
    if (!chosen) chosen = list.Roll(-1);
    if (!chosen) return nullptr;
    ++chosen->currentPresence;
    ++chosen->totalSpawn;
    return chosen;
}

}  // namespace ZELK
