#include "zelk/gameplay/randomization/PseudoRandomArbitrator.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Random.h"

namespace ZELK {

PseudoRandomArbitrator::PseudoRandomArbitrator(const std::vector<std::pair<char16_t, float>>& baseListing,
                                               float pseudoMultiplier)
    : pseudoM(pseudoMultiplier) {
    for (const auto& [id, probability] : baseListing) data.push_back({id, probability, probability, 0});
}

char16_t PseudoRandomArbitrator::Arbitrate() {
    if (totalOccurances == 0) {
        for (ProbabilityCase& c : data) c.currentProbability = c.baseProbability;
    } else {
        float sum = 0;
        for (ProbabilityCase& c : data) {
            c.currentProbability =
                std::clamp(pseudoM * (c.baseProbability - c.occurances / totalOccurances) + c.baseProbability,
                           0.0f, 1.0f);
            sum += c.currentProbability;
        }
        // All cases at 0 leave nothing to share out; the walk below then finds no case.
        if (sum > 0)
            for (ProbabilityCase& c : data) c.currentProbability /= sum;
    }
    float r = engine::Random::Range(0.0f, 1.0f);
    float running = 0;
    for (ProbabilityCase& c : data) {
        running += c.currentProbability;
        if (r <= running) {
            c.occurances += 1;
            totalOccurances += 1;
            return c.id;
        }
    }
    engine::Log::Error("We are in trouble here!!");
    return u'?';
}

}  // namespace ZELK
