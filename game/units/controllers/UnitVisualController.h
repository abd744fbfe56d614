#pragma once
#include <functional>
#include <vector>

#include "engine/core/Asset.h"

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {
class Material;
}

class UnitController;

// The visual side of a unit that the battle depends on: which way the model faces, turning it towards
// targets, and where projectiles leave and hit. Team materials and animation come with the unit looks.
class UnitVisualController : public engine::Component {
public:
    static constexpr float angleTolerance = 5.0f;  // degrees that still count as facing

    int attackVariations = 1;
    engine::Ref<engine::GameObject> projectileTargetPoint;
    engine::Ref<engine::GameObject> projectileReleasePoint;
    engine::Ref<engine::GameObject> facePart;  // the unit's own object when unset
    engine::Ref<UnitController> unit;
    int variationIndex = 0;

    template <class V>
    void Fields(V& v) {
        v("attackVariations", attackVariations);
        v("projectileTargetPoint", projectileTargetPoint);
        v("projectileReleasePoint", projectileReleasePoint);
        v("facePart", facePart);
    }

    // Dressing the renderers in `mat` comes with the unit looks; the battle needs the owner and the face.
    void Init(UnitController& unitCon, const std::vector<engine::AssetRef<engine::Material>>& mat);
    std::vector<engine::AssetRef<engine::Material>> teamMatSamples;
    bool IsFacingTarget(const engine::GameObject* target) const;
    // Turns at the unit's base turning rate, then calls onFacingDone; the caller owns the routine.
    engine::Routine FaceTargetWithFixedRotationRate(engine::Ref<engine::GameObject> target,
                                                    std::function<void()> onFacingDone);
    void instantrotate(const engine::GameObject* target);
    void ShowAttackVisuals();

    engine::Vector3 ProjectileTargetPosition() const;
    engine::Transform& ReleaseTransform() const;

private:
    engine::Transform& Face() const;
};
