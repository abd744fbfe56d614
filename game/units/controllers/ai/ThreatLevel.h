#pragma once
#include "engine/core/Enum.h"

// 0 (no named level) until the first assessment.
enum class ThreatLevel : int { Low = 1, Medium = 2, High = 3, Critical = 4 };

ENGINE_ENUM(ThreatLevel, {"Low", ThreatLevel::Low}, {"Medium", ThreatLevel::Medium},
            {"High", ThreatLevel::High}, {"Critical", ThreatLevel::Critical});
