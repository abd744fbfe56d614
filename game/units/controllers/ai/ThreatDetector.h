#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/units/controllers/ai/ThreatLevel.h"
#include "zelk/extensions/QTimer.h"

class UnitController;

// Rates, once a second, the enemy strength around a unit against its own side's strength there.
class ThreatDetector : public engine::Component {
public:
    static constexpr float unitThreat = 1.0f;
    static constexpr float creepThreatMult = 0.25f;
    static constexpr float stuctureThreatMult = 1.0f;
    static constexpr float heroThreatMult = 1.5f;
    static constexpr float threatRadius = 20.0f;

    float teamThreat = 0.0f;
    ThreatLevel threatLevel = static_cast<ThreatLevel>(0);
    float personalThreat = 0.0f;
    engine::Ref<UnitController> unit;
    ZELK::QTimer assessTimer{1.0f};  // restarted on Init

    template <class V>
    void Fields(V&) {}

    void Init(UnitController& owner);
    void Assess();
    // The threat one unit adds to its side: its health ratio times its kind's weight.
    static float ThreatOf(const UnitController& u);

    void Update() override;
};
