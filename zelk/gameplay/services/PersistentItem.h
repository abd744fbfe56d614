#pragma once
#include <string>

#include "engine/core/Component.h"

namespace ZELK {

// Keeps exactly one scene object per identifier alive across scene loads.
class PersistentItem : public engine::Component {
public:
    PersistentItem();

    // Defaults to the local date-time's tick count at construction; a scene can fix it.
    std::string persistenceID;

    template <class V>
    void Fields(V& v) {
        v("persistenceID", persistenceID);
    }

    void Awake() override;

    // Sets every direct child of the kept item's node active or inactive.
    static void ActivateChildren(const std::string& id, bool active, bool warning);
    // The kept item under `id`, or none.
    static PersistentItem* Find(const std::string& id);
};

}  // namespace ZELK
