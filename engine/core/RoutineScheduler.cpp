#include "engine/core/RoutineScheduler.h"

#include <algorithm>

#include "engine/core/Application.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {
namespace internal {

namespace {
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kPoolFrames = false;  // the sanitizer sees every frame come and go
#else
constexpr bool kPoolFrames = true;
#endif
constexpr std::size_t kFrameStep = 64;
constexpr std::size_t kFrameClasses = 32;  // frames up to 2 KiB are pooled

std::vector<void*>& FreeFrames(std::size_t sizeClass) {
    static std::vector<void*> lists[kFrameClasses];
    return lists[sizeClass];
}
}  // namespace

void* AllocateRoutineFrame(std::size_t size) {
    const std::size_t sizeClass = (size + kFrameStep - 1) / kFrameStep;
    if (!kPoolFrames || sizeClass >= kFrameClasses) return ::operator new(size);
    std::vector<void*>& list = FreeFrames(sizeClass);
    if (list.empty()) return ::operator new(sizeClass* kFrameStep);
    void* frame = list.back();
    list.pop_back();
    return frame;
}

void FreeRoutineFrame(void* frame, std::size_t size) noexcept {
    const std::size_t sizeClass = (size + kFrameStep - 1) / kFrameStep;
    if (!kPoolFrames || sizeClass >= kFrameClasses) {
        ::operator delete(frame);
        return;
    }
    std::vector<void*>& list = FreeFrames(sizeClass);
    try {
        list.push_back(frame);
    } catch (...) {
        ::operator delete(frame);
    }
}

void SuspendRoutine(Routine::Handle h, WaitKind kind, double target, std::function<bool()> pred) {
    RoutineRunner* r = h.promise().runner;
    if (!r) return;
    r->current = h;
    r->wait = kind;
    r->target = target;
    r->pred = std::move(pred);
    r->suspendFrame = Application::Current().time().frameCount;
}

RoutineScheduler::~RoutineScheduler() {
    for (auto& r : runners_) Release(*r);
}

RoutineHandle RoutineScheduler::Start(Component& owner, Routine routine) {
    if (!routine.valid()) return {};
    if (!owner.gameObject().activeInHierarchy()) {
        Log::Error("Routine couldn't be started because the game object '" + owner.gameObject().name +
                   "' is inactive!");
        return {};
    }
    std::unique_ptr<RoutineRunner> runner;
    if (spare_.empty()) {
        runner = std::make_unique<RoutineRunner>();
    } else {
        runner = std::move(spare_.back());
        spare_.pop_back();
        *runner = RoutineRunner{};
    }
    RoutineRunner& r = *runner;
    r.id = nextId_++;
    r.owner = &owner;
    r.ownerRef = &owner;
    r.top = routine.release();
    r.current = r.top;
    r.top.promise().runner = &r;
    runners_.push_back(std::move(runner));
    ++owner.routineCount_;
    Resume(r);
    return {r.id};
}

void RoutineScheduler::Resume(RoutineRunner& r) {
    r.wait = WaitKind::None;
    r.running = true;
    r.current.resume();
    r.running = false;
    if (r.top.done()) {
        if (r.top.promise().error) {
            try {
                std::rethrow_exception(r.top.promise().error);
            } catch (const std::exception& e) {
                Log::Error(e.what());
            } catch (...) {
                Log::Error("routine failed");
            }
        }
        Finish(r);
    } else if (r.stopped) {
        Finish(r);
    }
}

void RoutineScheduler::Finish(RoutineRunner& r) {
    if (r.finished) return;
    r.finished = true;
    if (Component* owner = r.ownerRef.get()) --owner->routineCount_;
    Release(r);
}

void RoutineScheduler::Release(RoutineRunner& r) {
    if (r.top) {
        r.top.destroy();
        r.top = {};
        r.current = {};
    }
}

void RoutineScheduler::Stop(RoutineHandle handle) {
    for (auto& r : runners_)
        if (r->id == handle.id && !r->finished) {
            r->stopped = true;
            if (!r->running) Finish(*r);
            return;
        }
}

void RoutineScheduler::StopAll(Component& owner) {
    for (auto& r : runners_)
        if (r->owner == &owner && !r->finished) {
            r->stopped = true;
            if (!r->running) Finish(*r);
        }
}

void RoutineScheduler::ResumeDue() {
    const TimeState& t = Application::Current().time();
    size_t n = runners_.size();
    for (size_t i = 0; i < n; ++i) {
        RoutineRunner& r = *runners_[i];
        if (r.finished || r.running) continue;
        if (!r.ownerRef) {
            r.stopped = true;
            Finish(r);
            continue;
        }
        if (t.frameCount <= r.suspendFrame) continue;
        bool due = false;
        switch (r.wait) {
            case WaitKind::None:
            case WaitKind::NextFrame:
                due = true;
                break;
            case WaitKind::ScaledTime:
                due = t.time >= r.target;
                break;
            case WaitKind::RealTime:
                due = t.realtime >= r.target;
                break;
            case WaitKind::Until:
                due = !r.pred || r.pred();
                break;
        }
        if (due && !r.finished) Resume(r);
    }
    // Finished routines leave after the pass that ran them; their runners wait to be used again.
    size_t kept = 0;
    for (size_t i = 0; i < runners_.size(); ++i) {
        if (runners_[i]->finished)
            spare_.push_back(std::move(runners_[i]));
        else
            runners_[kept++] = std::move(runners_[i]);
    }
    runners_.resize(kept);
}

size_t RoutineScheduler::activeCount() const {
    return static_cast<size_t>(
        std::count_if(runners_.begin(), runners_.end(), [](auto& r) { return !r->finished; }));
}

}  // namespace internal

void Wait::await_suspend(Routine::Handle h) {
    internal::SuspendRoutine(h, internal::WaitKind::ScaledTime, Application::Current().time().time + seconds,
                             {});
}

void WaitRealtime::await_suspend(Routine::Handle h) {
    internal::SuspendRoutine(h, internal::WaitKind::RealTime,
                             Application::Current().time().realtime + seconds, {});
}

}  // namespace engine
