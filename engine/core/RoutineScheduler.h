#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {
class Component;
namespace internal {

// One started routine: the outermost frame, the innermost frame that waits, and what it waits for.
class RoutineRunner {
public:
    uint64_t id = 0;
    Component* owner = nullptr;
    Ref<Component> ownerRef;
    Routine::Handle top;
    Routine::Handle current;
    WaitKind wait = WaitKind::None;
    double target = 0;
    int suspendFrame = 0;
    std::function<bool()> pred;
    bool running = false;
    bool stopped = false;
    bool finished = false;
};

class RoutineScheduler {
public:
    ~RoutineScheduler();
    RoutineHandle Start(Component& owner, Routine routine);
    void Stop(RoutineHandle handle);
    void StopAll(Component& owner);
    // Resumes, once, every routine whose wait is over; routines started meanwhile wait for the next frame.
    void ResumeDue();
    size_t activeCount() const;

private:
    void Resume(RoutineRunner& r);
    void Finish(RoutineRunner& r);
    void Release(RoutineRunner& r);
    std::vector<std::unique_ptr<RoutineRunner>> runners_;
    std::vector<std::unique_ptr<RoutineRunner>> spare_;
    uint64_t nextId_ = 1;
};

}  // namespace internal
}  // namespace engine
