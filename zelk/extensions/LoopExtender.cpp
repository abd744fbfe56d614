#include "zelk/extensions/LoopExtender.h"

namespace ZELK {

void LoopExtender::IterActions(const std::function<void(int)>& action, int start_i, int end_i) {
    int step = end_i >= start_i ? 1 : -1;
    for (int i = start_i;; i += step) {
        if (action) action(i);
        if (i == end_i) break;
    }
}

engine::Routine LoopExtender::IterRoutines(std::function<engine::Routine(int)> factory, int start_i,
                                           int end_i) {
    int step = end_i >= start_i ? 1 : -1;
    for (int i = start_i;; i += step) {
        if (factory) co_await factory(i);
        if (i == end_i) break;
    }
}

}  // namespace ZELK
