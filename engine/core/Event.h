#pragma once
#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <utility>
#include <vector>

namespace engine {

// Multicast callback raised synchronously; subscribers run in subscription order. Adding during a
// raise takes effect from the next raise (a raise nested in a handler counts as next); removing
// during a raise skips the removed subscriber. A raise copies nothing: subscribers added during it
// wait in a list of their own, and removed ones are only marked until the outermost raise ends.
template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;
    using Token = uint64_t;

    Event() = default;
    // Subscriptions belong to the owner object; a copied component starts with none.
    Event(const Event&) {}
    Event& operator=(const Event&) { return *this; }

    Token Add(Handler h) {
        if (!h) return 0;
        Token t = ++lastToken_;
        Incoming().push_back({t, std::move(h), nullptr, {}, nullptr, true});
        return t;
    }

    // Delegate-style subscription by (object, member function), removable by the same pair.
    template <class T>
    Token Add(T* obj, void (T::*method)(Args...)) {
        Token t = ++lastToken_;
        Incoming().push_back({t, Handler(), obj, MethodKey(method), &CallMember<T>, true});
        return t;
    }

    bool Remove(Token t) {
        for (std::vector<Entry>* list : {&entries_, &added_})
            for (auto& e : *list)
                if (e.token == t && e.live) {
                    Kill(e);
                    return true;
                }
        return false;
    }

    template <class T>
    bool Remove(T* obj, void (T::*method)(Args...)) {
        MethodBytes key = MethodKey(method);
        // The latest matching subscription goes first, as with delegates.
        for (std::vector<Entry>* list : {&added_, &entries_})
            for (auto it = list->rbegin(); it != list->rend(); ++it)
                if (it->live && it->object == obj && it->method == key) {
                    Kill(*it);
                    return true;
                }
        return false;
    }

    void RemoveAll() {
        // Marked first and swept once: sweeping as each goes would pull the list from under the loop.
        for (std::vector<Entry>* list : {&entries_, &added_})
            for (auto& e : *list)
                if (e.live) {
                    e.live = false;
                    ++dead_;
                }
        if (raising_ == 0) Settle();
    }

    void Invoke(Args... args) { InvokeUpTo(lastToken_, args...); }

    // Tokens only grow: the subscribers present now are those whose token is at most Mark().
    Token Mark() const { return lastToken_; }
    // Raises for the subscribers that were present at `mark` and are still subscribed.
    void InvokeUpTo(Token mark, Args... args) {
        ++raising_;
        // Nothing is appended to entries_ while raising, so its elements stay where they are.
        const size_t n = entries_.size();
        for (size_t i = 0; i < n && entries_[i].token <= mark; ++i) {
            const Entry& e = entries_[i];
            if (e.live) Call(e, args...);
        }
        if (raising_ > 1) {
            // Nested in a handler: those added during the outer raise are present too. The waiting list
            // may grow while one of them runs, so each is called through a copy.
            const size_t waiting = added_.size();
            for (size_t i = 0; i < waiting && added_[i].token <= mark; ++i) {
                if (!added_[i].live) continue;
                Entry copy = added_[i];
                Call(copy, args...);
            }
        }
        if (--raising_ == 0) Settle();
    }
    void operator()(Args... args) { Invoke(args...); }

    int Count() const {
        int n = 0;
        for (auto& e : entries_) n += e.live ? 1 : 0;
        for (auto& e : added_) n += e.live ? 1 : 0;
        return n;
    }
    bool Empty() const { return Count() == 0; }

private:
    using MethodBytes = std::array<unsigned char, 2 * sizeof(void*)>;
    struct Entry {
        Token token;
        Handler handler;  // empty for a delegate-style subscription
        const void* object;
        MethodBytes method;
        void (*member)(const Entry&, Args...);  // calls object's method; null for a handler
        bool live;
    };
    template <class M>
    static MethodBytes MethodKey(M method) {
        static_assert(sizeof(M) <= sizeof(MethodBytes));
        MethodBytes bytes{};
        std::memcpy(bytes.data(), &method, sizeof(M));
        return bytes;
    }
    template <class T>
    static void CallMember(const Entry& e, Args... a) {
        void (T::*method)(Args...);
        std::memcpy(&method, e.method.data(), sizeof(method));
        (static_cast<T*>(const_cast<void*>(e.object))->*method)(std::forward<Args>(a)...);
    }
    static void Call(const Entry& e, Args&... args) {
        if (e.member)
            e.member(e, args...);
        else
            e.handler(args...);
    }
    std::vector<Entry>& Incoming() { return raising_ > 0 ? added_ : entries_; }
    void Kill(Entry& e) {
        // The handler itself stays until no raise runs: it may be the one running now.
        e.live = false;
        ++dead_;
        if (raising_ == 0) Settle();
    }
    void Settle() {
        if (dead_ > 0) {
            std::erase_if(entries_, [](const Entry& e) { return !e.live; });
            std::erase_if(added_, [](const Entry& e) { return !e.live; });
            dead_ = 0;
        }
        if (!added_.empty()) {
            for (Entry& e : added_) entries_.push_back(std::move(e));
            added_.clear();
        }
    }

    std::vector<Entry> entries_;
    std::vector<Entry> added_;  // subscribed during a raise, in token order
    Token lastToken_ = 0;
    int raising_ = 0;
    int dead_ = 0;
};

}  // namespace engine
