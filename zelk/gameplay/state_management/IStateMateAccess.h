#pragma once
#include <functional>

namespace ZELK {

// What other components may do with a state machine: read the state and attach callbacks.
template <class T>
class IStateMateAccess {
public:
    virtual ~IStateMateAccess() = default;
    virtual T CurrentState() const = 0;
    virtual void AddStateEntryCallback(T toState, std::function<void()> onEntry) = 0;
    virtual void AddStateExitCallback(T fromState, std::function<void()> onExit) = 0;
    virtual void AddTranstionCallback(T state, T toState, std::function<void()> onTransition) = 0;
};

}  // namespace ZELK
