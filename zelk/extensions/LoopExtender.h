#pragma once
#include <functional>
#include <type_traits>
#include <utility>

#include "engine/core/Routine.h"

namespace ZELK {

class LoopExtender {
public:
    // Every integer from start_i to end_i inclusive, counting down when end_i < start_i. With an action
    // taking an integer: calls it for each. With a routine factory: returns a routine that runs each
    // integer's routine to its end before the next starts.
    template <class F>
    static auto Iter(F&& f, int start_i, int end_i) {
        if constexpr (std::is_same_v<std::invoke_result_t<F&, int>, engine::Routine>)
            return IterRoutines(std::function<engine::Routine(int)>(std::forward<F>(f)), start_i, end_i);
        else
            IterActions(std::function<void(int)>(std::forward<F>(f)), start_i, end_i);
    }

private:
    static void IterActions(const std::function<void(int)>& action, int start_i, int end_i);
    static engine::Routine IterRoutines(std::function<engine::Routine(int)> factory, int start_i, int end_i);
};

}  // namespace ZELK
