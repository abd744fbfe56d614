#pragma once
#include "engine/core/Asset.h"
#include "engine/core/Component.h"

namespace ZELK {

// Marks a copy made (or laid out in advance) for the pool: its template and whether it is handed out.
class PooledItem : public engine::Component {
public:
    bool alive = true;
    int useCount = 0;
    engine::PrefabRef original;

    template <class V>
    void Fields(V& v) {
        v("alive", alive);
        v("useCount", useCount);
        v("original", original);
    }

    void Awake() override;
    void OnDestroy() override;
};

}  // namespace ZELK
