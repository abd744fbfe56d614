#include "engine/core/Limit.h"

#include <cmath>
#include <cstdio>

namespace engine {
namespace {
std::string NumberText(double v) {
    char text[32];
    if (std::floor(v) == v && std::fabs(v) < 1e15)
        std::snprintf(text, sizeof text, "%.0f", v);
    else
        std::snprintf(text, sizeof text, "%g", v);
    return text;
}
}  // namespace

std::string Limit::Describe() const {
    if (minExcluded) return "above " + NumberText(min) + " and at most " + NumberText(max);
    return "from " + NumberText(min) + " to " + NumberText(max);
}

}  // namespace engine
