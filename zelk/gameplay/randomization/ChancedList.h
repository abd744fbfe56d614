#pragma once
#include <cstddef>
#include <stdexcept>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Random.h"

namespace ZELK {

// A weighted random pick: each item is drawn with probability proportional to its weight.
// Items compare with their type's ==, so pointers compare by identity; lookups find the first match.
template <class T>
class ChancedList {
public:
    std::vector<T> items;
    std::vector<float> chances;  // chances[i] is the weight of items[i]
    T dummy{};                   // what a failed draw returns

    int Count() const { return static_cast<int>(items.size()); }
    bool IsEmpty() const { return items.empty(); }

    void Add(const T& item, float chance) {
        items.push_back(item);
        chances.push_back(chance);
    }

    void Clear() {
        items.clear();
        chances.clear();
    }

    void ResetChanceFor(const T& item, float chance) {
        int index = IndexOf(item);
        if (index < 0) {
            engine::Log::Error("Item not found");
            return;
        }
        chances[static_cast<size_t>(index)] = chance;
    }

    // The item must be in the list; asking for an absent one throws std::out_of_range.
    float GetChanceFor(const T& item) const {
        int index = IndexOf(item);
        if (index < 0) throw std::out_of_range("ChancedList::GetChanceFor: the item is not in the list");
        return chances[static_cast<size_t>(index)];
    }

    // Draws an item and leaves it in; a multiplier >= 0 scales the drawn item's weight, a negative one
    // (callers pass -1) leaves the weights alone.
    T Roll(float chanceReformMultiplier = -1.0f) {
        int index = Draw();
        if (index < 0) return dummy;
        if (chanceReformMultiplier >= 0) chances[static_cast<size_t>(index)] *= chanceReformMultiplier;
        return items[static_cast<size_t>(index)];
    }

    // Draws an item and takes it out with its weight.
    T RollOneShot() {
        int index = Draw();
        if (index < 0) return dummy;
        T item = items[static_cast<size_t>(index)];
        items.erase(items.begin() + index);
        chances.erase(chances.begin() + index);
        return item;
    }

private:
    int IndexOf(const T& item) const {
        for (size_t i = 0; i < items.size(); ++i)
            if (items[i] == item) return static_cast<int>(i);
        return -1;
    }

    // r in [0, total]; the first index whose running sum reaches r. With all weights 0 that is the first.
    int Draw() const {
        float total = 0;
        for (float c : chances) total += c;
        float r = engine::Random::Range(0.0f, total);
        float sum = 0;
        for (size_t i = 0; i < chances.size(); ++i) {
            sum += chances[i];
            if (r <= sum) return static_cast<int>(i);
        }
        engine::Log::Error("Fallen Through!!");
        return -1;
    }
};

}  // namespace ZELK
