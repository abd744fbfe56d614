#pragma once
#include <utility>
#include <vector>

namespace engine::internal {

// A value lent to one piece of work and taken back, cleared, after it, keeping the room its lists grew:
// work that repeats (a pool's copies, walks over trees) then allocates nothing. Lendings nest, each
// taking its own. T: default-constructible and movable, with clear(). Main thread only, like the world.
template <class T>
class Borrowed {
public:
    Borrowed() {
        if (!Spare().empty()) {
            value_ = std::move(Spare().back());
            Spare().pop_back();
        }
    }
    ~Borrowed() {
        value_.clear();
        Spare().push_back(std::move(value_));
    }
    Borrowed(const Borrowed&) = delete;
    Borrowed& operator=(const Borrowed&) = delete;
    T& operator*() { return value_; }

private:
    static std::vector<T>& Spare() {
        static std::vector<T> spare;
        return spare;
    }
    T value_;
};

}  // namespace engine::internal
