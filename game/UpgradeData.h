#pragma once
#include <string>
#include "engine/core/Limit.h"

#include "game/UpgradeType.h"

// One entry of the upgrade catalogue.
struct UpgradeData {
    UpgradeType type = UpgradeType::Damage;
    std::string Name;
    int upgradelimit = 0;  // 0 or less: no limit
    float baseGain = 0.0f;
    std::string icon;  // picture path under assets/; icons are drawn by the game until pictures exist
    template <class V>
    void Fields(V& v) {
        v("type", type);
        v("Name", Name);
        v("upgradelimit", upgradelimit, engine::Limit(-1, 1000));
        v("baseGain", baseGain, engine::Limit(-1000, 1000));
        v("icon", icon);
    }
};
