#pragma once

namespace ZELK {

// One case of a PseudoRandomArbitrator.
struct ProbabilityCase {
    char16_t id = u'?';
    float baseProbability = 0;
    float currentProbability = 0;
    float occurances = 0;  // picks of this case (name kept as stored data spells it)
};

}  // namespace ZELK
