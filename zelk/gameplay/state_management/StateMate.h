#pragma once
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Enum.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "zelk/gameplay/state_management/IStateMateAccess.h"

namespace ZELK {

// A finite state machine over an enumeration (named with ENGINE_ENUM): per state, objects active only
// in that state, entry and exit callbacks, and the transitions that leave it.
template <class T>
class StateMate : public IStateMateAccess<T> {
public:
    static constexpr bool ModuleLog = true;
    bool logStateSwitches = false;

    struct TransitionData {
        T fromState;
        T toState;
        engine::Event<> onTransition;
    };
    struct SwitchBoard {
        std::vector<engine::Ref<engine::GameObject>> activeList;
        std::map<T, TransitionData> transitions;
        engine::Event<> onEntry;
        engine::Event<> onExit;
    };

    StateMate(T initial, bool enableDefinedTransitionOnly, bool loadEmpties)
        : current_(initial), isOnlyDefinedTransitionsAllowed_(enableDefinedTransitionOnly) {
        if (loadEmpties) {
            static_assert(engine::EnumTraits<T>::known, "name the enumeration's values with ENGINE_ENUM");
            for (const auto& [name, value] : engine::EnumTraits<T>::values) AddEmptyState(Key(value));
        }
    }

    bool IsOnlyDefinedTransitionsAllowed() const { return isOnlyDefinedTransitionsAllowed_; }

    // A strict insert: a state that already has a board is refused with std::invalid_argument.
    void AddEmptyState(int state) {
        if (switchBoardDictionary.count(state))
            throw std::invalid_argument("An item with the same key has already been added. Key: " +
                                        std::to_string(state));
        switchBoardDictionary.emplace(state, SwitchBoard{});
    }

    void AddStateWithEnableList(T state, const std::vector<engine::GameObject*>& activeList) {
        SwitchBoard& board = switchBoardDictionary[Key(state)];
        for (engine::GameObject* go : activeList) board.activeList.push_back(go);
    }

    void AddTransitionChain(const std::vector<T>& stateSequence) {
        for (size_t i = 0; i + 1 < stateSequence.size(); ++i)
            AddTransition(stateSequence[i], stateSequence[i + 1], {});
    }

    void AddTransitionLoop(const std::vector<T>& stateSequence) {
        if (stateSequence.empty()) throw std::invalid_argument("a transition loop needs at least one state");
        AddTransitionChain(stateSequence);
        AddTransition(stateSequence.back(), stateSequence.front(), {});
    }

    void AddTransition(T state, T toState, std::function<void()> onTransition) {
        SwitchBoard* board = Board(state);
        if (!board) return MissingState(state);
        if (board->transitions.count(toState)) {
            engine::Log::Error("Transition Already Exists " + Name(state) + "=>" + Name(toState));
            return;
        }
        TransitionData& t = board->transitions[toState];
        t.fromState = state;
        t.toState = toState;
        if (onTransition) t.onTransition.Add(std::move(onTransition));
    }

    T CurrentState() const override { return current_; }

    void AddStateEntryCallback(T toState, std::function<void()> onEntry) override {
        if (SwitchBoard* board = Board(toState))
            board->onEntry.Add(std::move(onEntry));
        else
            MissingState(toState);
    }

    void AddStateExitCallback(T fromState, std::function<void()> onExit) override {
        if (SwitchBoard* board = Board(fromState))
            board->onExit.Add(std::move(onExit));
        else
            MissingState(fromState);
    }

    void AddTranstionCallback(T state, T toState, std::function<void()> onTransition) override {
        SwitchBoard* board = Board(state);
        if (!board) return MissingState(state);
        auto it = board->transitions.find(toState);
        if (it == board->transitions.end()) {
            engine::Log::Error("Transition doesnt Exists " + Name(state) + "=>" + Name(toState));
            return;
        }
        it->second.onTransition.Add(std::move(onTransition));
    }

    void SetInitialSwitches() {
        SwitchBoard* board = Board(current_);
        if (!board) return MissingState(current_);
        ApplyLists(Key(current_));
        board->onEntry.Invoke();
    }

    bool SwitchState(T toState) {
        SwitchBoard* source = Board(current_);
        if (!source) {
            MissingState(current_);
            return false;
        }
        auto it = source->transitions.find(toState);
        if (isOnlyDefinedTransitionsAllowed_ && it == source->transitions.end()) {
            engine::Log::Info("Transition Denied! " + Name(current_) + "=>" + Name(toState));
            return false;
        }
        // Every destination needs a board; switching to an unregistered state would lose the machine.
        if (!Board(toState)) {
            MissingState(toState);
            return false;
        }
        TransitionData* transition = it == source->transitions.end() ? nullptr : &it->second;
        T previous = current_;
        current_ = toState;
        ApplyLists(Key(toState));
        source->onExit.Invoke();
        if (transition) transition->onTransition.Invoke();
        if (logStateSwitches)
            engine::Log::Info("<color=#660088>Switching from " + Name(previous) + " to " + Name(toState) +
                              "</color>");
        if (SwitchBoard* destination = Board(toState)) destination->onEntry.Invoke();
        return true;
    }

    std::map<int, SwitchBoard> switchBoardDictionary;

private:
    static int Key(T state) { return static_cast<int>(state); }
    static std::string Name(T state) { return engine::EnumName(state); }
    SwitchBoard* Board(T state) {
        auto it = switchBoardDictionary.find(Key(state));
        return it == switchBoardDictionary.end() ? nullptr : &it->second;
    }
    void MissingState(T state) { engine::Log::Error(Name(state) + " state dont exist"); }
    void ApplyLists(int key) {
        for (auto& [k, board] : switchBoardDictionary)
            if (k != key)
                for (auto& go : board.activeList)
                    if (go) go->SetActive(false);
        auto it = switchBoardDictionary.find(key);
        if (it == switchBoardDictionary.end()) return;
        for (auto& go : it->second.activeList)
            if (go) go->SetActive(true);
    }

    T current_;
    bool isOnlyDefinedTransitionsAllowed_;
};

// Swaps per-state object lists; no transitions or callbacks.
template <class T>
class StateSwitchController {
public:
    using List = std::shared_ptr<std::vector<engine::Ref<engine::GameObject>>>;
    T currentState() const { return _current; }
    // Keeps the list itself, so later changes to it count; a second add for one state is refused.
    void AddState(T state, List activeList) {
        int key = static_cast<int>(state);
        if (switchBoard.count(key))
            throw std::invalid_argument("An item with the same key has already been added. Key: " +
                                        std::to_string(key));
        switchBoard.emplace(key, std::move(activeList));
    }
    void SwtichState(T state) {
        _current = state;
        int key = static_cast<int>(state);
        for (auto& [k, list] : switchBoard)
            if (k != key && list)
                for (auto& go : *list)
                    if (go) go->SetActive(false);
        auto it = switchBoard.find(key);
        if (it != switchBoard.end() && it->second)
            for (auto& go : *it->second)
                if (go) go->SetActive(true);
    }
    std::map<int, List> switchBoard;

private:
    T _current{};
};

}  // namespace ZELK
