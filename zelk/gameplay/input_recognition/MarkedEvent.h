#pragma once
#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <utility>
#include <vector>

namespace ZELK {

// A multicast event like engine::Event (same Add / Remove / Invoke), which can also be raised for
// only the listeners it had at an earlier mark: a press hands its confirmation to the listeners present
// when it began, not to those that came later. Listeners removed since the mark are skipped, so a
// departed subscriber is never called.
template <class... Args>
class MarkedEvent {
public:
    using Handler = std::function<void(Args...)>;
    using Token = uint64_t;

    MarkedEvent() = default;
    // Subscriptions belong to the owner object; a copied component starts with none.
    MarkedEvent(const MarkedEvent&) {}
    MarkedEvent& operator=(const MarkedEvent&) { return *this; }

    Token Add(Handler h) {
        if (!h) return 0;
        Token t = ++lastToken_;
        entries_.push_back({t, std::move(h), nullptr, {}});
        return t;
    }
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
    void operator()(Args... args) { Invoke(args...); }

    // Tokens only grow: the listeners present now are those whose token is at most Mark().
    Token Mark() const { return lastToken_; }
    // Raises for the listeners that were present at `mark` and are still subscribed.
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

}  // namespace ZELK
