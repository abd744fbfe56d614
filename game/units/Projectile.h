#pragma once
#include <functional>

#include "engine/core/Asset.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

class AutoAttack;
class UnitController;

// Flies straight at its target and lands the hit of the attack that fired it on arrival.
class Projectile : public engine::Component {
public:
    float projectileSpeed = 10.0f;
    engine::PrefabRef ExplosionParticle;
    engine::Ref<UnitController> target;
    engine::Ref<AutoAttack> attackInstance;
    std::function<void()> onDamageDealt;
    engine::Vector3 _targetPos;

    template <class V>
    void Fields(V& v) {
        v("projectileSpeed", projectileSpeed);
        v("ExplosionParticle", ExplosionParticle);
    }

    void Init(UnitController* newTarget, AutoAttack* attack, std::function<void()> damageDealt);
    void Update() override;
};
