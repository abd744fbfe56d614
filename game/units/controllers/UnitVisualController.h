#pragma once
#include <functional>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {
class Animator;
class Material;
class Renderer;
}  // namespace engine

class UnitController;

// The visual side of a unit: team materials on the model, the animation parameters, turning the model
// towards targets, and where projectiles leave and hit. Castles and towers never turn: they face
// every target already.
class UnitVisualController : public engine::Component {
public:
    static constexpr float angleTolerance = 5.0f;  // degrees that still count as facing

    std::vector<engine::Ref<engine::Animator>> anims;
    int attackVariations = 1;
    std::vector<engine::Ref<engine::Renderer>> baseColorRends;
    std::vector<engine::Ref<engine::Renderer>> darkColorRends;
    std::vector<engine::Ref<engine::Renderer>> lightColorRends;
    std::vector<engine::Ref<engine::Renderer>> wallColorRends;
    engine::Ref<engine::GameObject> projectileTargetPoint;
    engine::Ref<engine::GameObject> projectileReleasePoint;
    engine::Ref<engine::GameObject> facePart;  // the unit's own object when unset
    engine::PrefabRef rubble;  // left where the unit stood when it dies (castles and towers); none: nothing
    engine::Ref<UnitController> unit;
    std::vector<engine::AssetRef<engine::Material>> teamMatSamples;
    int variationIndex = 0;

    template <class V>
    void Fields(V& v) {
        v("anims", anims);
        v("attackVariations", attackVariations);
        v("baseColorRends", baseColorRends);
        v("darkColorRends", darkColorRends);
        v("lightColorRends", lightColorRends);
        v("wallColorRends", wallColorRends);
        v("projectileTargetPoint", projectileTargetPoint);
        v("projectileReleasePoint", projectileReleasePoint);
        v("facePart", facePart);
        v("rubble", rubble);
    }

    // Runs on every (re)initialisation of the unit, with its team's four materials.
    void Init(UnitController& unitCon, const std::vector<engine::AssetRef<engine::Material>>& mat);
    // The same with the materials of the unit's team.
    void Init(UnitController& unitCon);
    bool IsFacingTarget(const engine::GameObject* target) const;
    // Turns at the unit's base turning rate, then calls onFacingDone; the caller owns the routine.
    engine::Routine FaceTargetWithFixedRotationRate(engine::Ref<engine::GameObject> target,
                                                    std::function<void()> onFacingDone);
    void instantrotate(const engine::GameObject* target);
    void ShowAttackVisuals();

    engine::Vector3 ProjectileTargetPosition() const;
    engine::Transform& ReleaseTransform() const;

    void OnDestroy() override;

private:
    engine::Transform& Face() const;
    bool Turns() const;
    void Subscribe();
    void Unsubscribe();
    void OnUnitUpdate();
    void OnUnitDeath(UnitController*);
    void LeaveRubble();
    engine::Ref<UnitController> subscribedTo_;
};
