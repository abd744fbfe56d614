#pragma once
#include "engine/core/Event.h"

namespace ZELK {

// The drag-start event is raised only for the listeners present when the press began; the engine's
// event does that through Mark() and InvokeUpTo().
template <class... Args>
using MarkedEvent = engine::Event<Args...>;

}  // namespace ZELK
