#pragma once
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Layers.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "game/units/controllers/IPositionInput.h"

namespace engine {
class CanvasScaler;
}
namespace ZELK {
class DragReporter;
}

// The player's hand on the own hero: a drag anywhere is a virtual joystick, seen from the camera; lifting
// the finger stops the hero and locks on to the enemy it faces. Added by the team to the player's hero at
// its first spawn (the only one), initialised again at every respawn; lives as long as the hero.
class PlayerHeroInput : public engine::Component, public IPositionInput {
public:
    static constexpr float kKnobTravel = 185.0f;      // [canvas units] from the base centre
    static constexpr float kTargetCastRadius = 0.5f;  // [m]
    static constexpr float kNavMeshSnap = 10000.0f;   // [m]

    static PlayerHeroInput* Instance();

    engine::Vector3 targetPosition;
    int environmentLayer = -1;
    engine::Ref<UnitController> unit;
    engine::Ref<AutoAttack> autoAttack;
    engine::LayerMask raycastLayerMask;
    engine::Ref<engine::CanvasScaler> dragcanvas;
    engine::Ref<ZELK::DragReporter> dr;

    template <class V>
    void Fields(V&) {}

    void Init(UnitController& owner);
    void SearchandSetPreferredTarget(engine::Vector3 castdirection, bool shouldSet);
    void SetPreferredTarget(UnitController* newTarget);
    void ClearTargetOnDeath(UnitController* deadguy);

    bool IsInputting() const override;
    engine::Vector3 Position() const override { return targetPosition; }
    void SetPosition(engine::Vector3 position) override { targetPosition = position; }
    AutoAttack* attackControl() const override;
    UnitController* TargetUnit() const override;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void OnDragStart(engine::Vector2 start);
    void OnDragTotal(engine::Vector2 travel);
    void OnDragEnd(engine::Vector2 end);
    engine::Vector3 SnappedToNavMesh(engine::Vector3 p) const;
    void ShowStick(bool shown);
};
