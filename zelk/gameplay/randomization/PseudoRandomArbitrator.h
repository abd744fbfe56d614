#pragma once
#include <utility>
#include <vector>

#include "zelk/gameplay/randomization/ProbabilityCase.h"

namespace ZELK {

// Picks a character from a table of base probabilities, leaning each probability towards the cases
// whose share of past picks has fallen behind their base. A plain object owned by its creator.
class PseudoRandomArbitrator {
public:
    // One case per entry, in the table's order, with no picks.
    PseudoRandomArbitrator(const std::vector<std::pair<char16_t, float>>& baseListing,
                           float pseudoMultiplier);

    std::vector<ProbabilityCase> data;
    float totalOccurances = 0;
    float pseudoM = 0;  // how strongly a drift from the base share is corrected

    // The chosen case's id; '?' with "We are in trouble here!!" when no case wins.
    char16_t Arbitrate();
};

}  // namespace ZELK
