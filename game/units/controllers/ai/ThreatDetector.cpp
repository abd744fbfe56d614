#include "game/units/controllers/ai/ThreatDetector.h"

#include <algorithm>

#include "engine/core/Fields.h"
#include "engine/core/Time.h"
#include "game/TeamController.h"
#include "game/units/controllers/HealthController.h"
#include "game/units/controllers/UnitController.h"

ENGINE_COMPONENT(ThreatDetector);

namespace {
float HealthRatio(const UnitController& u) {
    HealthController* h = u.healthCon.get();
    if (!h || h->maxHealth == 0.0f) return 0.0f;
    return std::clamp(h->health() / h->maxHealth, 0.0f, 1.0f);
}
}  // namespace

float ThreatDetector::ThreatOf(const UnitController& u) {
    float mult = u.isStructure ? stuctureThreatMult : (u.isHero() ? heroThreatMult : creepThreatMult);
    return HealthRatio(u) * mult * unitThreat;
}

void ThreatDetector::Init(UnitController& owner) {
    unit = &owner;
    assessTimer = ZELK::QTimer(1.0f);
}

void ThreatDetector::Update() {
    if (!unit) return;
    if (assessTimer.IsTimeOut()) {
        Assess();
        assessTimer.Reset();
    }
}

void ThreatDetector::Assess() {
    UnitController* u = unit.get();
    TeamController* tc = u ? u->TeamCon() : nullptr;
    if (!tc) return;
    engine::Vector3 pos = u->transform().position();
    float E = 0.0f;
    for (UnitController* e : tc->EnemiesInRadius(pos, threatRadius)) E += ThreatOf(*e);
    float F = 0.0f;
    for (UnitController* f : tc->FriendsInRadius(*u, threatRadius)) F += ThreatOf(*f);
    float h = HealthRatio(*u);
    float S = F + heroThreatMult * h;
    if (S == 0.0f) S = 0.0001f;
    teamThreat = E / S;
    personalThreat = 1.0f - h;
    if (personalThreat > 0.8f) {
        threatLevel = ThreatLevel::Critical;
    } else {
        int level = static_cast<int>(ThreatLevel::Low);
        if (teamThreat > 1.0f) ++level;
        if (personalThreat > 0.5f) ++level;
        threatLevel = static_cast<ThreatLevel>(level);
    }
}
