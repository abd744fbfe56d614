#pragma once
#include "engine/core/Asset.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "game/TeamController.h"
#include "game/units/stances/Stance.h"

// Picks a target by fixed rules, chases it, turns to it and strikes: melee hits land at a fixed point of
// the swing, ranged units release a projectile.
class AutoAttack : public Stance {
public:
    static constexpr float agroBreakRatio = 0.5f;
    static constexpr float attackTransitionOffset = 0.1f;
    static constexpr float SLOW_DURATION = 4.0f;

    engine::Event<> onAttackStart;
    engine::Event<> onAttackRelease;
    engine::Ref<UnitController> preferredTarget;
    engine::Ref<UnitController> _target;

    template <class V>
    void Fields(V& v) {
        Stance::Fields(v);
    }

    UnitController* activeTarget() const { return _target.get(); }
    static float CalcSlowRatio(int slowlevel) { return static_cast<float>(slowlevel) * 0.12f; }

    float attackDamage() const;
    float attackTimeBase() const;
    float attackPaddingTime() const;
    float attackRange() const;
    float agroRange() const;
    float heroAgroRange() const;
    float attackActionProcTimeRatio() const;
    engine::PrefabRef attackProjectile() const;
    bool isRanged() const;
    float attackCD() const { return attackTimeBase() + attackPaddingTime(); }
    float GetEffectiveAttackRange(const UnitController* target) const;
    float GetEffectiveAgroRangeFor(const UnitController* target) const;
    float EffectiveAgroBreakRange() const;
    bool IsTargetInRange() const;

    void OnInit() override;
    bool CanBeExecuted() override;
    void OnExecute(int executionID) override;
    void OnFinish(int executionID) override;
    void OnDestroy() override;

    void DealDamageToTarget(UnitController* target);
    void SetTarget(UnitController* newTarget);

private:
    bool ShouldChangeTarget() const;
    bool IsPlayerRangedHero() const;
    bool IsChoosingHero() const;
    void Attack(int executionID);
    void ShootProjectile(int executionID);
    void OnTargetDeath(UnitController* dead);
    engine::Event<UnitController*>::Token deathToken_ = 0;
    engine::Ref<UnitController> subscribedTo_;
    TeamController::EnemyClearance clearance_;
};
