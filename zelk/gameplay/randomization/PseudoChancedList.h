#pragma once
#include <algorithm>
#include <cstddef>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Random.h"

namespace ZELK {

// A weighted pick that remembers its last pseudoSize picks and rebuilds the weights after each one:
// with a positive tightness the observed frequencies are pulled towards the configured chances (fewer
// streaks than a fair draw); with a negative one the option just picked gets that much extra weight
// (more streaks). Draws come from the engine's generator, so a run is the same for a seed.
// A plain object owned by its creator.
template <class T>
class PseudoChancedList {
public:
    int pseudoSize = 20;          // [picks, >= 1] window length; smaller values act as 1
    std::vector<int> pseudoList;  // indices of the recent picks, oldest first
    float tightnessFactor = 1;
    std::vector<T> items;
    std::vector<float> chances;          // the working weights, parallel to items
    std::vector<float> chancesOriginal;  // the configured chances, parallel to items
    int count = 0;                       // options added since the last Refresh
    T dummy{};                           // what a roll on an empty list returns

    // tightness × window length / pseudoSize: the pull grows as the window fills; 0 for negative tightness.
    float pseudoStrength() const {
        if (tightnessFactor < 0) return 0;
        const float size = static_cast<float>(WindowLimit());
        return tightnessFactor * (1 - (size - static_cast<float>(pseudoList.size())) / size);
    }
    float clusterStrength() const { return tightnessFactor > 0 ? 0 : -tightnessFactor; }

    void Refresh(int size, float strength) {
        items.clear();
        chances.clear();
        chancesOriginal.clear();
        pseudoList.clear();
        count = 0;
        pseudoSize = size;
        tightnessFactor = strength;
    }
    void Add(const T& item, float chance) {
        items.push_back(item);
        chances.push_back(chance);
        chancesOriginal.push_back(chance);
        ++count;
    }
    // Scales the weights and chances so that the configured chances sum to 1; nothing for an empty
    // list or chances summing to 0 or less.
    void Normalize() {
        float sum = 0;
        for (float c : chancesOriginal) sum += c;
        if (items.empty() || !(sum > 0)) return;
        for (float& c : chances) c /= sum;
        for (float& c : chancesOriginal) c /= sum;
    }

    T Roll() {
        float total = 0;
        for (float c : chances) total += c;
        float r = engine::Random::Range(0.0f, total);
        float sum = 0;
        for (std::size_t i = 0; i < chances.size(); ++i) {
            sum += chances[i];
            if (r <= sum) {
                Update(static_cast<int>(i));
                return items[i];
            }
        }
        engine::Log::Error("Fallen Through!!");
        return dummy;
    }

private:
    int WindowLimit() const { return std::max(pseudoSize, 1); }

    void Update(int picked) {
        if (static_cast<int>(pseudoList.size()) >= WindowLimit())
            pseudoList.erase(pseudoList.begin(),
                             pseudoList.begin() + (pseudoList.size() - WindowLimit() + 1));
        pseudoList.push_back(picked);
        const float window = static_cast<float>(pseudoList.size());
        const float strength = pseudoStrength();
        for (std::size_t j = 0; j < chances.size(); ++j) {
            float f =
                static_cast<float>(std::count(pseudoList.begin(), pseudoList.end(), static_cast<int>(j))) /
                window;
            chances[j] = std::clamp(chancesOriginal[j] + strength * (chancesOriginal[j] - f), 0.0f, 1.0f);
        }
        chances[static_cast<std::size_t>(picked)] += clusterStrength();
    }
};

}  // namespace ZELK
