#pragma once
#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <utility>
#include <vector>

namespace engine {

// Multicast callback raised synchronously; subscribers run in subscription order. Adding during a
// raise takes effect from the next raise; removing during a raise skips the removed subscriber.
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
        entries_.push_back({t, std::move(h), nullptr, {}});
        return t;
    }

    // Delegate-style subscription by (object, member function), removable by the same pair.
    template <class T>
    Token Add(T* obj, void (T::*method)(Args...)) {
        Token t = Add([obj, method](Args... a) { (obj->*method)(std::forward<Args>(a)...); });
        if (t) {
            entries_.back().object = obj;
            entries_.back().method = MethodKey(method);
        }
        return t;
    }

    bool Remove(Token t) {
        for (auto& e : entries_)
            if (e.token == t && e.handler) {
                Kill(e);
                return true;
            }
        return false;
    }

    template <class T>
    bool Remove(T* obj, void (T::*method)(Args...)) {
        MethodBytes key = MethodKey(method);
        // The latest matching subscription goes first, as with delegates.
        for (auto it = entries_.rbegin(); it != entries_.rend(); ++it)
            if (it->handler && it->object == obj && it->method == key) {
                Kill(*it);
                return true;
            }
        return false;
    }

    void RemoveAll() {
        for (auto& e : entries_) Kill(e);
    }

    void Invoke(Args... args) { InvokeUpTo(lastToken_, args...); }

    // Tokens only grow: the subscribers present now are those whose token is at most Mark().
    Token Mark() const { return lastToken_; }
    // Raises for the subscribers that were present at `mark` and are still subscribed.
    void InvokeUpTo(Token mark, Args... args) {
        ++raising_;
        size_t n = entries_.size();
        for (size_t i = 0; i < n && entries_[i].token <= mark; ++i) {
            if (!entries_[i].handler) continue;
            Handler h = entries_[i].handler;  // the handler may remove itself while it runs
            h(args...);
        }
        if (--raising_ == 0 && dead_ > 0) Compact();
    }
    void operator()(Args... args) { Invoke(args...); }

    int Count() const {
        int n = 0;
        for (auto& e : entries_) n += e.handler ? 1 : 0;
        return n;
    }
    bool Empty() const { return Count() == 0; }

private:
    using MethodBytes = std::array<unsigned char, 2 * sizeof(void*)>;
    struct Entry {
        Token token;
        Handler handler;
        const void* object;
        MethodBytes method;
    };
    template <class M>
    static MethodBytes MethodKey(M method) {
        static_assert(sizeof(M) <= sizeof(MethodBytes));
        MethodBytes bytes{};
        std::memcpy(bytes.data(), &method, sizeof(M));
        return bytes;
    }
    void Kill(Entry& e) {
        e.handler = nullptr;
        e.object = nullptr;
        ++dead_;
        if (raising_ == 0) Compact();
    }
    void Compact() {
        std::erase_if(entries_, [](const Entry& e) { return !e.handler; });
        dead_ = 0;
    }

    std::vector<Entry> entries_;
    Token lastToken_ = 0;
    int raising_ = 0;
    int dead_ = 0;
};

}  // namespace engine
