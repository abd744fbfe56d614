#pragma once
#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

namespace engine {

namespace internal {
class RoutineRunner;
// Routine frames come from lists of free frames by size, so routines started every frame allocate
// nothing once the lists have grown. Main thread only; the lists live as long as the process.
void* AllocateRoutineFrame(std::size_t size);
void FreeRoutineFrame(void* frame, std::size_t size) noexcept;
}  // namespace internal

// A resumable routine: a member returns Routine and is started with Component::StartRoutine.
// Its first step runs inside StartRoutine; later steps resume after Update.
class Routine {
public:
    struct promise_type {
        static void* operator new(std::size_t size) { return internal::AllocateRoutineFrame(size); }
        static void operator delete(void* frame, std::size_t size) noexcept {
            internal::FreeRoutineFrame(frame, size);
        }
        internal::RoutineRunner* runner = nullptr;
        std::coroutine_handle<promise_type> continuation;
        std::exception_ptr error;

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept {
                auto next = h.promise().continuation;
                if (next) return next;
                return std::noop_coroutine();
            }
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (handle_) handle_.destroy();
    }

    bool valid() const { return static_cast<bool>(handle_); }
    Handle release() { return std::exchange(handle_, {}); }

    // Awaiting a routine runs it as a nested step of the caller; the caller goes on when it ends.
    bool await_ready() const noexcept { return !handle_ || handle_.done(); }
    std::coroutine_handle<> await_suspend(Handle parent) noexcept {
        handle_.promise().runner = parent.promise().runner;
        handle_.promise().continuation = parent;
        return handle_;
    }
    void await_resume() {
        if (handle_ && handle_.promise().error) std::rethrow_exception(handle_.promise().error);
    }

private:
    Handle handle_;
};

// Identifies a started routine for StopRoutine. Empty when the routine could not start.
struct RoutineHandle {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
};

namespace internal {
enum class WaitKind { None, NextFrame, ScaledTime, RealTime, Until };
void SuspendRoutine(Routine::Handle h, WaitKind kind, double target, std::function<bool()> pred);
}  // namespace internal

// Waits for the next frame.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) {
        internal::SuspendRoutine(h, internal::WaitKind::NextFrame, 0, {});
    }
    void await_resume() const noexcept {}
};

// Waits `seconds` of scaled game time (frozen while the time scale is 0); at least one frame.
struct Wait {
    explicit Wait(float s) : seconds(s) {}
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h);
    void await_resume() const noexcept {}
};

// Waits `seconds` of real time, whatever the time scale; at least one frame.
struct WaitRealtime {
    explicit WaitRealtime(float s) : seconds(s) {}
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h);
    void await_resume() const noexcept {}
};

// Goes on at once when the condition already holds, else checks it once a frame after Update.
struct WaitUntil {
    explicit WaitUntil(std::function<bool()> p) : pred(std::move(p)) {}
    std::function<bool()> pred;
    bool await_ready() const { return !pred || pred(); }
    void await_suspend(Routine::Handle h) { internal::SuspendRoutine(h, internal::WaitKind::Until, 0, pred); }
    void await_resume() const noexcept {}
};

}  // namespace engine
