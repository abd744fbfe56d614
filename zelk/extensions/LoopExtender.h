#pragma once
#include <functional>

#include "engine/core/Routine.h"

namespace ZELK {

class LoopExtender {
public:
    // Every integer from start_i to end_i inclusive, counting down when end_i < start_i.
    static void Iter(const std::function<void(int)>& action, int start_i, int end_i);
    // The same integers; each one's routine runs to its end before the next starts.
    static engine::Routine Iter(std::function<engine::Routine(int)> factory, int start_i, int end_i);
};

}  // namespace ZELK
