#include "zelk/gameplay/services/PooledItem.h"

#include "engine/core/Fields.h"
#include "zelk/gameplay/services/Pool.h"

namespace ZELK {

void PooledItem::Awake() {
    // Copies laid out in a scene join their template's list instead of being made by the pool.
    if (!alive && original) Pool::RegisterToPool(this);
}

void PooledItem::OnDestroy() {
    if (alive) Pool::Destroy(&gameObject(), false);
}

}  // namespace ZELK

ENGINE_COMPONENT(ZELK::PooledItem);
