#pragma once
#include <compare>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace engine {

// A handle into a SlotTable: the slot's index and its generation when the handle was made. Index 0 is
// never handed out, so the zero (default) handle is null. `Tag` keeps the handles of different tables
// apart.
template <class Tag>
struct SlotId {
    uint32_t index = 0;
    uint32_t generation = 0;

    explicit operator bool() const { return index != 0; }
    // One number per handle, for hashing and ordering: index first, then generation.
    uint64_t Key() const { return (uint64_t(index) << 32) | generation; }
    friend bool operator==(SlotId, SlotId) = default;
    friend auto operator<=>(SlotId a, SlotId b) { return a.Key() <=> b.Key(); }
};

// Values in reusable slots, reached through generational handles. Removing a value bumps its slot's
// generation, so every handle to it reads stale, even after the slot is reused; the last slot freed is
// the first reused. Lookups are inline and allocate nothing. Constant-initialisable, so a table with
// static storage is ready before any static constructor runs. One thread only.
template <class T, class Tag = T>
class SlotTable {
public:
    using Id = SlotId<Tag>;

    constexpr SlotTable() = default;

    // Stores `value` in a free slot, or a new one, and returns its handle; never null.
    Id Add(T value) {
        if (slots_.empty()) slots_.emplace_back();  // slot 0 stands for the null handle
        uint32_t index;
        if (!free_.empty()) {
            index = free_.back();
            free_.pop_back();
        } else {
            index = static_cast<uint32_t>(slots_.size());
            slots_.emplace_back();
        }
        Slot& slot = slots_[index];
        slot.value = std::move(value);
        slot.live = true;
        ++liveCount_;
        return {index, slot.generation};
    }

    // Resets the value to T{} and frees its slot. False for a null or stale handle, which changes nothing.
    bool Remove(Id id) {
        if (!Find(id)) return false;
        Slot& slot = slots_[id.index];
        slot.value = T{};
        slot.live = false;
        ++slot.generation;
        free_.push_back(id.index);
        --liveCount_;
        return true;
    }

    // The value, or null for a null or stale handle. A freed slot's generation has moved on, so no
    // handle matches it until the slot is handed out again.
    T* Find(Id id) {
        if (id.index == 0 || id.index >= slots_.size()) return nullptr;
        Slot& slot = slots_[id.index];
        return slot.generation == id.generation ? &slot.value : nullptr;
    }
    const T* Find(Id id) const { return const_cast<SlotTable*>(this)->Find(id); }
    bool IsValid(Id id) const { return Find(id) != nullptr; }

    // By slot index, for values that keep their own index (say in a third-party object): the index must
    // be of a live slot.
    T& At(uint32_t index) { return slots_[index].value; }
    const T& At(uint32_t index) const { return slots_[index].value; }
    Id IdAt(uint32_t index) const { return {index, slots_[index].generation}; }

    // Calls f(id, value) for every live value in slot order. f must not add or remove values.
    template <class F>
    void ForEach(F&& f) {
        for (uint32_t i = 1; i < slots_.size(); ++i)
            if (slots_[i].live) f(IdAt(i), slots_[i].value);
    }
    template <class F>
    void ForEach(F&& f) const {
        for (uint32_t i = 1; i < slots_.size(); ++i)
            if (slots_[i].live) f(IdAt(i), slots_[i].value);
    }

    size_t LiveCount() const { return liveCount_; }

private:
    struct Slot {
        T value{};
        uint32_t generation = 1;
        bool live = false;
    };
    std::vector<Slot> slots_;
    std::vector<uint32_t> free_;
    size_t liveCount_ = 0;
};

}  // namespace engine
