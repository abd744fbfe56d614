#include "game/units/Projectile.h"

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "game/GameController.h"
#include "game/core/Platform.h"
#include "game/units/controllers/UnitController.h"
#include "game/units/controllers/UnitVisualController.h"
#include "game/units/stances/basic/AutoAttack.h"
#include "zelk/extensions/ComponentExtender.h"

ENGINE_COMPONENT(Projectile);

namespace {
constexpr float kArrivalDistance = 0.1f;

engine::Vector3 AimPointOf(UnitController& u) {
    if (UnitVisualController* v = u.visualCon.get()) return v->ProjectileTargetPosition();
    return u.transform().position();
}
}  // namespace

void Projectile::Init(UnitController* newTarget, AutoAttack* attack, std::function<void()> damageDealt) {
    target = newTarget;
    attackInstance = attack;
    onDamageDealt = std::move(damageDealt);
    _targetPos = newTarget ? AimPointOf(*newTarget) : transform().position();
}

void Projectile::Update() {
    UnitController* t = target.get();
    if (t && t->isAlive) {
        _targetPos = AimPointOf(*t);
    } else if (target.wasSet()) {
        target = nullptr;
        t = nullptr;
    }
    engine::Transform& tr = transform();
    engine::Vector3 next =
        engine::Vector3::MoveTowards(tr.position(), _targetPos, projectileSpeed * engine::Time::deltaTime());
    tr.SetPosition(next);
    if ((_targetPos - next).magnitude() > 1e-5f) tr.LookAt(_targetPos);
    if (engine::Vector3::Distance(next, _targetPos) >= kArrivalDistance) return;

    if (t && t->isAlive)
        if (AutoAttack* a = attackInstance.get()) a->DealDamageToTarget(t);
    if (onDamageDealt) onDamageDealt();
    if (ExplosionParticle) {
        engine::Vector3 at = tr.position();
        at.y = 0.2f;
        // Pooled like the death effects: every shot that lands makes one.
        engine::GameObject* fx =
            platform::PoolInstantiate(ExplosionParticle, at, ExplosionParticle->transform().rotation());
        platform::PoolDestroyAfter(fx, 2.0f, GameController::Instance());
    }
    target = nullptr;
    platform::PoolDestroy(&gameObject());
}
