#include "game/units/stances/basic/AutoAttack.h"

#include <memory>

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/LightningController.h"
#include "game/PlayerTargetIndicator.h"
#include "game/TeamController.h"
#include "game/UpgradeTrack.h"
#include "game/core/Platform.h"
#include "game/units/CombatProfile.h"
#include "game/units/Projectile.h"
#include "game/units/controllers/HealthController.h"
#include "game/units/controllers/HeroController.h"
#include "game/units/controllers/UnitController.h"
#include "game/units/controllers/UnitVisualController.h"
#include "zelk/extensions/ComponentExtender.h"

ENGINE_COMPONENT(AutoAttack);

namespace {
constexpr float kDamageDeviation = 0.15f;

const CombatProfile* ProfileOf(const Stance& s) {
    UnitController* u = s.unit.get();
    return u && u->combatProfile ? u->combatProfile.get() : nullptr;
}

std::string NameOf(const UnitController* u) { return u ? u->gameObject().name : std::string(); }
}  // namespace

float AutoAttack::attackDamage() const { return unit ? unit->GetTotalDamage(false) : 0.0f; }
float AutoAttack::attackTimeBase() const { return unit ? unit->GetReducedAttackTimes(false).first : 0.0f; }
float AutoAttack::attackPaddingTime() const {
    return unit ? unit->GetReducedAttackTimes(false).second : 0.0f;
}
float AutoAttack::attackRange() const {
    const CombatProfile* p = ProfileOf(*this);
    return p ? p->baseAttackRange : 0.0f;
}
float AutoAttack::agroRange() const {
    const CombatProfile* p = ProfileOf(*this);
    return p ? p->baseAgroRange : 0.0f;
}
float AutoAttack::heroAgroRange() const {
    const CombatProfile* p = ProfileOf(*this);
    return p ? p->baseHeroAgroRange : 0.0f;
}
float AutoAttack::attackActionProcTimeRatio() const {
    const CombatProfile* p = ProfileOf(*this);
    return p ? p->baseAttackActionProcTimeRatio : 0.0f;
}
engine::PrefabRef AutoAttack::attackProjectile() const {
    const CombatProfile* p = ProfileOf(*this);
    return p ? p->attackProjectile : engine::PrefabRef();
}
bool AutoAttack::isRanged() const { return static_cast<bool>(attackProjectile()); }

float AutoAttack::GetEffectiveAttackRange(const UnitController* target) const {
    return attackRange() + (target ? target->unitSize() : 0.0f);
}
float AutoAttack::GetEffectiveAgroRangeFor(const UnitController* target) const {
    return agroRange() + (target ? target->unitSize() : 0.0f);
}
float AutoAttack::EffectiveAgroBreakRange() const {
    float R = GetEffectiveAttackRange(_target.get());
    float G = GetEffectiveAgroRangeFor(_target.get());
    return R + (G - R) * agroBreakRatio;
}

bool AutoAttack::IsTargetInRange() const {
    UnitController* t = _target.get();
    if (!t || !unit) return false;
    float d = engine::Vector3::Distance(t->transform().position(), unit->transform().position());
    return d < GetEffectiveAttackRange(t);
}

bool AutoAttack::IsPlayerRangedHero() const { return unit && unit->isPlayer && unit->isHero() && isRanged(); }
bool AutoAttack::IsChoosingHero() const { return unit && unit->isHero() && !IsPlayerRangedHero(); }

void AutoAttack::OnInit() { SetTarget(nullptr); }

bool AutoAttack::ShouldChangeTarget() const {
    UnitController* t = _target.get();
    UnitController* pref = preferredTarget.get();
    if (pref && pref->isAlive) return t != pref;
    if (!t || !t->isAlive) return true;
    if (IsChoosingHero()) {
        TeamController* tc = unit->TeamCon();
        UnitController* hero =
            tc ? tc->GetLowestHealthEnemyHeroUnitInRadius(unit->transform().position(), heroAgroRange())
               : nullptr;
        if (hero && hero != t) return true;
    }
    float d = engine::Vector3::Distance(t->transform().position(), unit->transform().position());
    return d > EffectiveAgroBreakRange();
}

bool AutoAttack::CanBeExecuted() {
    if (!unit) return false;
    if (!ShouldChangeTarget()) return static_cast<bool>(_target);
    UnitController* pref = preferredTarget.get();
    if (pref && pref->isAlive) {
        if (_target.get() != pref) SetTarget(pref);
        return true;
    }
    TeamController* tc = unit->TeamCon();
    engine::Vector3 pos = unit->transform().position();
    UnitController* candidate = tc ? tc->GetClosestAliveEnemyInRadius(pos, agroRange(), clearance_) : nullptr;
    if (IsPlayerRangedHero()) {
        SetTarget(candidate);
        return static_cast<bool>(_target);
    }
    if (IsChoosingHero() && tc)
        if (UnitController* hero = tc->GetLowestHealthEnemyHeroUnitInRadius(pos, heroAgroRange()))
            candidate = hero;
    SetTarget(candidate);
    return static_cast<bool>(_target);
}

void AutoAttack::SetTarget(UnitController* newTarget) {
    UnitController* old = _target.get();
    if (UnitController* s = subscribedTo_.get(); s && deathToken_) s->onDeath.Remove(deathToken_);
    deathToken_ = 0;
    subscribedTo_ = nullptr;
    if (Logging() && (old || newTarget))
        engine::Log::Info("New target: " + NameOf(newTarget) + " Old target: " + NameOf(old) +
                          " Preferred target: " + NameOf(preferredTarget.get()));
    _target = newTarget;
    if (!newTarget) return;
    if (unit && unit->isPlayer)
        if (PlayerTargetIndicator* indicator = PlayerTargetIndicator::instance())
            indicator->SetTarget(newTarget);
    deathToken_ = newTarget->onDeath.Add([this](UnitController* dead) { OnTargetDeath(dead); });
    subscribedTo_ = newTarget;
}

void AutoAttack::OnTargetDeath(UnitController* dead) {
    if (_target.get() == dead) SetTarget(nullptr);
}

void AutoAttack::OnExecute(int executionID) {
    UnitController* t = _target.get();
    if (IsTargetInRange()) {
        if (unit->isPlayer)
            if (PlayerTargetIndicator* indicator = PlayerTargetIndicator::instance()) indicator->SetTarget(t);
        UnitVisualController* visuals = unit->visualCon.get();
        if (!visuals || visuals->IsFacingTarget(&t->gameObject())) {
            if (Logging()) engine::Log::Info("is facing and in range");
            Attack(executionID);
        } else {
            if (Logging()) engine::Log::Info("not facing and but in range");
            StartRoutine(
                visuals->FaceTargetWithFixedRotationRate(engine::Ref<engine::GameObject>(&t->gameObject()),
                                                         [this, executionID] { Attack(executionID); }));
        }
        return;
    }
    if (!unit->isStructure && !IsPlayerRangedHero()) {
        if (Logging()) engine::Log::Info("not in range");
        if (t) unit->SetDestination(t->transform().position());
    }
    Finish(executionID);
}

void AutoAttack::Attack(int executionID) {
    UnitController* t = _target.get();
    if (!t) {
        Finish(executionID);
        return;
    }
    unit->SteadyUp();
    if (UnitVisualController* visuals = unit->visualCon.get()) {
        visuals->instantrotate(&t->gameObject());
        visuals->ShowAttackVisuals();
    }
    t->RegisterAttacker(unit.get());
    float A = attackTimeBase();
    float P = attackPaddingTime();
    if (!isRanged()) {
        doNotDisturb = true;
        ZELK::ComponentExtender::Add_DelayedAct(
            this,
            [this] {
                if (UnitController* target = _target.get()) DealDamageToTarget(target);
                doNotDisturb = false;
            },
            attackActionProcTimeRatio() * A + attackTransitionOffset);
        ZELK::ComponentExtender::Add_DelayedAct(
            this, [this, executionID] { Finish(executionID); }, A + P);
    } else if (unit->isStructure) {
        ShootProjectile(executionID);
    } else {
        doNotDisturb = true;
        ZELK::ComponentExtender::Add_DelayedAct(
            this, [this, executionID] { ShootProjectile(executionID); }, attackActionProcTimeRatio() * A);
        onAttackStart.Invoke();
    }
}

void AutoAttack::ShootProjectile(int executionID) {
    engine::PrefabRef templ = attackProjectile();
    if (templ) {
        engine::Transform* release = &unit->transform();
        if (UnitVisualController* visuals = unit->visualCon.get()) release = &visuals->ReleaseTransform();
        engine::GameObject* shot = platform::PoolInstantiate(templ, release->position(), release->rotation());
        if (Projectile* p = shot ? shot->GetComponent<Projectile>() : nullptr)
            p->Init(_target.get(), this, nullptr);
    }
    ZELK::ComponentExtender::Add_DelayedAct(
        this, [this, executionID] { Finish(executionID); }, attackTimeBase() + attackPaddingTime());
    onAttackRelease.Invoke();
    doNotDisturb = false;
}

void AutoAttack::DealDamageToTarget(UnitController* target) {
    UnitController* self = unit.get();
    if (!self || !target) return;
    float damage = platform::Deviate(attackDamage(), kDamageDeviation);
    target->TakeDamage(self, damage);

    const CombatProfile* p = ProfileOf(*this);
    engine::Vector2 splash = p ? p->SplashDamage_rad_ratio : engine::Vector2();
    if (splash.x > 0.0f)
        if (TeamController* tc = self->TeamCon())
            for (UnitController* e : tc->GetAllEnemiesInRadius(target->transform().position(), splash.x)) {
                if (e == target) continue;
                e->RegisterAttacker(self);
                e->TakeDamage(self, splash.y * damage);
            }

    HeroController* hero = self->heroCon.get();
    if (!hero) return;
    if (!target->isStructure)
        if (const UpgradeTrack* frost = hero->GetTrackOfUpgrade(UpgradeType::FrostSlow);
            frost && frost->level >= 1) {
            auto slow = std::make_shared<SpeedModifier>();
            slow->value = -CalcSlowRatio(frost->level);
            target->ApplySpeedModifier(slow);
            engine::Ref<UnitController> slowed(target);
            ZELK::ComponentExtender::Add_DelayedAct(
                this,
                [slowed, slow] {
                    if (UnitController* u = slowed.get()) u->RemoveSpeedModifier(slow);
                },
                SLOW_DURATION);
        }
    float fraction = hero->LifestealFractionCurrent();
    if (HealthController* h = self->healthCon.get()) h->Heal(damage * fraction);
    if (fraction > 0.0f)
        if (engine::GameObject* fx = hero->LifeStHeal.get()) {
            fx->SetActive(false);
            fx->SetActive(true);
        }
    if (LightningController* lightning = hero->lightningcontroller.get()) lightning->ShootLightning(*hero);
}

void AutoAttack::OnFinish(int executionID) {
    if (UnitController* t = _target.get()) t->DeregisterAttacker(unit.get());
    StopAllRoutines();
}

void AutoAttack::OnDestroy() {
    if (UnitController* s = subscribedTo_.get(); s && deathToken_) s->onDeath.Remove(deathToken_);
    deathToken_ = 0;
}
