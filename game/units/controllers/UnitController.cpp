/*
 * Carries a unit through its life: Init sets it up at each spawn, TakeDamage filters and applies
 * hits, and a fatal hit pays the bounty and runs OnHealthZero, which announces the death and has
 * the object removed unless it is a hero. Init may run many times on one object, so it resets what
 * belongs to a single life. Base values come from the combat profile; for heroes, the upgrade
 * tracks raise them through Bonus. Changes to speed go through RecalculateSpeed, which keeps the
 * agent and the frost indicator in step with the modifiers.
 */
#include "game/units/controllers/UnitController.h"

#include <algorithm>

#include "engine/core/Application.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/render/Material.h"
#include "game/GameController.h"
#include "game/PlayerTargetIndicator.h"
#include "game/ShieldController.h"
#include "game/TeamController.h"
#include "game/TeamTag.h"
#include "game/TutorialController.h"
#include "game/UpgradeTrack.h"
#include "game/core/Platform.h"
#include "game/units/CombatProfile.h"
#include "game/units/controllers/BaseCommander.h"
#include "game/units/controllers/HealthController.h"
#include "game/units/controllers/HeroController.h"
#include "game/units/controllers/UnitVisualController.h"
#include "game/units/controllers/ai/ThreatDetector.h"
#include "game/units/stances/Stance.h"
#include "zelk/extensions/ComponentExtender.h"

ENGINE_COMPONENT(UnitController);

namespace {
constexpr float kSpeedFloor = 0.35f;
// Measured against the last destination sent, not against the unit's position.
constexpr float kDestinationTolerance = 0.5f;
constexpr float kWholeMap = 10000.0f;

// Clears the per-title counters on an application reset, so unit names start again from 0. The
// constant exists only to register the hook during static initialisation.
const bool g_resetHook = [] {
    engine::Application::AddResetHook([] { UnitController::unitTypeIndexDictionary().clear(); });
    return true;
}();
}  // namespace

// A local static is built on first use, so the map is ready whichever file's static initialisers
// run first.
std::map<std::string, int>& UnitController::unitTypeIndexDictionary() {
    static std::map<std::string, int> d;
    return d;
}

bool UnitController::isHero() const { return static_cast<bool>(heroCon); }

bool UnitController::IsBusy() const {
    Stance* s = currentStance.get();
    return s && s->isRunning;
}

float UnitController::Health() const {
    HealthController* h = healthCon.get();
    return h ? h->health() : 0.0f;
}

float UnitController::unitSize() const {
    engine::CapsuleCollider* c = sizeCollider.get();
    return c ? c->radius : 0.0f;
}

float UnitController::rotSpeed() const { return combatProfile ? combatProfile->baseTurnSpeed : 0.0f; }

// Init caches the tag; before that it is looked up on the object. A unit without a tag counts as
// BLUE.
TeamID UnitController::teamID() const {
    TeamTag* t = teamTag.get();
    if (!t) t = GetComponent<TeamTag>();
    return t ? t->teamID : TeamID::BLUE;
}

TeamController* UnitController::TeamCon() const {
    GameController* gc = GameController::Instance();
    return gc ? gc->TeamOf(teamID()) : nullptr;
}

// Prepares the unit for a new life. The team tag comes first because TeamCon, used below for the
// visuals' materials, reads the team from it.
void UnitController::Init(TeamID team) {
    if (engine::CapsuleCollider* c = sizeCollider.get()) c->SetEnabled(true);
    teamTag = GetComponent<TeamTag>();
    if (teamTag) teamTag->teamID = team;

    // Collected only while the list is empty, so a later Init keeps the same stances and merely
    // initialises them again. The stable sort leaves stances of equal priority in component order,
    // which also decides which one GetStanceOfType finds first.
    if (stances.empty() && commandsKeeper) {
        for (Stance* s : commandsKeeper->GetComponents<Stance>()) stances.emplace_back(s);
        std::stable_sort(stances.begin(), stances.end(),
                         [](const engine::Ref<Stance>& a, const engine::Ref<Stance>& b) {
                             return a->basePriority > b->basePriority;
                         });
    }
    for (const auto& s : stances)
        if (s) s->Init(*this);

    if (UnitVisualController* v = visualCon.get()) {
        TeamController* tc = TeamCon();
        v->Init(*this, tc ? tc->teamMatSamples : std::vector<engine::AssetRef<engine::Material>>{});
    } else {
        engine::Log::Error("No UnitVisualController found on child object");
    }

    isAlive = true;
    // A stance left from an earlier life would make IsBusy report true.
    currentStance = nullptr;

    healthCon = GetComponent<HealthController>();
    if (healthCon) healthCon->Init(*this);
    threatDetector = GetComponent<ThreatDetector>();
    if (threatDetector) threatDetector->Init(*this);
    commander = GetComponent<BaseCommander>();

    if (isPlayer && playerIndicator) {
        TutorialController* tut = TutorialController::Instance();
        if (!tut || tut->ShowRangeIndicator()) playerIndicator->SetActive(true);
        if (engine::Transform* parent = playerIndicator->transform().parent()) {
            // Twice the attack range, because the scale is a diameter: a range of 6 gives 12. It
            // is set on the ring's parent and uses the profile's base range.
            float d = 2.0f * (combatProfile ? combatProfile->baseAttackRange : 0.0f);
            parent->SetLocalScale({d, d, d});
        }
    }

    agent = GetComponent<engine::NavMeshAgent>();
    if (engine::NavMeshAgent* a = agent.get()) {
        if (platform::AgentOnNavMesh(*a))
            platform::AgentSetStopped(*a, false);
        else
            engine::Log::Error(a->gameObject().name + " not on navmesh");
    }

    // Having no agent is what makes a unit a structure. This decides below whether speeds are set,
    // and at death how the object is removed.
    isStructure = !agent;
    if (!isStructure) {
        // Modifiers from the previous life must go before the speed is worked out, or a unit
        // slowed when it died would start slow.
        speedModifiers.clear();
        RecalculateSpeed();
    }
    // Attackers have to register again in the new life before their hits count.
    attackers.clear();

    if (combatProfile) {
        auto& counts = unitTypeIndexDictionary();
        // The number is the count before this unit: the first "Archer" becomes "Archer_0", the
        // next "Archer_1". A hero that is initialised again takes a new number too.
        int n = counts.count(combatProfile->unitTitle) ? counts[combatProfile->unitTitle] : 0;
        counts[combatProfile->unitTitle] = n + 1;
        gameObject().name = combatProfile->unitTitle + "_" + std::to_string(n);
    }

    // The layer follows the team because physics queries pick enemies by it; the player's target
    // search casts against "Red" only.
    if (engine::CapsuleCollider* c = sizeCollider.get())
        platform::SetLayer(c->gameObject(), team == TeamID::RED ? "Red" : "Blue", true);
}

// Passes a hit through several gates before health changes. A hit stopped at any of them has no
// effect on health and does not raise onDamageTaken.
void UnitController::TakeDamage(UnitController* attacker, float damage) {
    if (!isAlive) return;
    // An attacker has to be in the attackers list before its damage arrives. Damage without an
    // attacker skips this check.
    if (attacker && !IsAttackerRegistered(attacker)) return;
    HealthController* health = healthCon.get();
    // While the tutorial forbids it, a hit that would kill is dropped whole unless a hero deals
    // it; weaker hits still land. Damage without an attacker counts as not dealt by a hero.
    if (TutorialController* tut = TutorialController::Instance(); tut && !tut->NonPlayersCanKill()) {
        bool heroAttacker = attacker && attacker->isHero();
        if (!heroAttacker && health && health->killingblow(damage)) return;
    }
    if (HeroController* hero = heroCon.get())
        if (ShieldController* shield = hero->shieldController.get(); shield && shield->Shielded) {
            // The shield takes the entire hit, whatever its size.
            shield->ShieldFromDamage();
            return;
        }
    // Scales only what heroes of the red team deal; with a factor of 0.5, a hit of 40 takes 20
    // health.
    if (attacker && attacker->isHero() && attacker->teamID() == TeamID::RED)
        if (GameController* gc = GameController::Instance())
            damage *= gc->MatchSpawnData.DamageReductionFactorAI;
    if (health) health->TakeDamage(damage);
    if (health && health->health() <= 0.0f) {
        if (attacker && attacker->heroCon) ++attacker->heroCon->kills;
        if (heroCon) ++heroCon->deaths;
        // Paid before OnHealthZero, which may hand the object back to the pool; the payment still
        // needs its position and team.
        DistributeBounty();
        if (isPlayer && playerIndicator) playerIndicator->SetActive(false);
        OnHealthZero();
    }
    onDamageTaken.Invoke();
}

// Pays the full amount to each enemy hero in reach instead of splitting it: with a bounty of 10
// and two heroes within 15 m, both are given 10. Nothing is paid while the tutorial holds back
// upgrades.
void UnitController::DistributeBounty() {
    int amount = baseBounty;
    float radius = bountyRadius;
    if (HeroController* hero = heroCon.get()) {
        amount = hero->GetBountyForHeroDeath();
        radius = kWholeMap;
    }
    TeamController* tc = TeamCon();
    if (!tc) return;
    TutorialController* tut = TutorialController::Instance();
    bool gainXP = !tut || tut->AllowUpgrade();
    for (UnitController* enemy : tc->GetAllEnemiesInRadius(transform().position(), radius))
        if (enemy->isHero() && gainXP) enemy->heroCon->EarnCoins(amount);
}

// Shuts the unit down in a fixed order. The running stance is ended while the unit still counts as
// alive; listeners of onDeath then see a unit that is already dead, has no collider and is no
// longer marked as a target. The team hears of it after those listeners.
void UnitController::OnHealthZero() {
    if (Stance* s = currentStance.get(); s && s->isRunning) s->Finish(-1);
    isAlive = false;
    if (engine::CapsuleCollider* c = sizeCollider.get()) c->SetEnabled(false);
    if (PlayerTargetIndicator* indicator = PlayerTargetIndicator::instance())
        indicator->ClearFromTarget(this);
    onDeath.Invoke(this);
    if (engine::NavMeshAgent* a = agent.get()) platform::AgentSetStopped(*a, true);
    if (TeamController* tc = TeamCon()) tc->OnUnitDeath(this);

    GameController* gc = GameController::Instance();
    if (isStructure) {
        engine::GameObject* effect = nullptr;
        // Moved one step against the camera's view direction, so the effect appears in front of
        // the structure.
        if (gc && gc->Destructionparticle)
            effect = platform::PoolInstantiate(gc->Destructionparticle,
                                               transform().position() - platform::MainCameraForward(),
                                               transform().rotation());
        // Held by reference because the action runs two seconds later; if the effect is gone by
        // then, it is skipped.
        engine::Ref<engine::GameObject> effectRef(effect);
        // Owned by the match controller: the structure itself is gone before the rebake is due.
        auto rebake = [effectRef] {
            if (effectRef) platform::PoolDestroy(effectRef.get());
            if (GameController* g = GameController::Instance()) g->RequestRebakeNavmesh();
        };
        if (gc)
            ZELK::ComponentExtender::Add_DelayedAct(gc, rebake, 2.0f);
        else
            ZELK::Centralizer::Add_DelayedAct(rebake, 2.0f, false);
        // The structure goes after 1 s and the rebake is requested at 2 s, so the new navigation
        // mesh is built without it. Keep this delay the shorter of the two.
        ZELK::ComponentExtender::Add_DelayedAct(
            this, [this] { OnRemove(); }, 1.0f);
    } else {
        if (gc && gc->Deathpartticle) {
            engine::Ref<engine::GameObject> effect(platform::PoolInstantiate(
                gc->Deathpartticle, transform().position(), transform().rotation()));
            // The match controller owns this delay because OnRemove below may return the unit to
            // the pool at once.
            ZELK::ComponentExtender::Add_DelayedAct(
                gc,
                [effect] {
                    if (effect) platform::PoolDestroy(effect.get());
                },
                2.0f);
        }
        OnRemove();
    }
}

// Heroes keep their object, since their level and tracks must last until the respawn; other units
// go back to the pool.
void UnitController::OnRemove() {
    if (isHero()) return;
    platform::PoolDestroy(&gameObject());
}

// Null and units already listed are ignored, so one deregistration is enough to remove an
// attacker.
void UnitController::RegisterAttacker(UnitController* attacker) {
    if (!attacker || IsAttackerRegistered(attacker)) return;
    attackers.emplace_back(attacker);
}

void UnitController::DeregisterAttacker(UnitController* attacker) {
    std::erase_if(attackers,
                  [attacker](const engine::Ref<UnitController>& r) { return r.get() == attacker; });
}

bool UnitController::IsAttackerRegistered(UnitController* attacker) const {
    for (const auto& r : attackers)
        if (r.get() == attacker) return true;
    return false;
}

// Each call adds an entry, so a modifier applied twice counts twice and has to be removed twice.
void UnitController::ApplySpeedModifier(const SpeedModifierPtr& sm) {
    speedModifiers.push_back(sm);
    RecalculateSpeed();
}

// Takes out one matching entry; a modifier that is not in the list changes nothing.
void UnitController::RemoveSpeedModifier(const SpeedModifierPtr& sm) {
    auto it = std::find(speedModifiers.begin(), speedModifiers.end(), sm);
    if (it != speedModifiers.end()) speedModifiers.erase(it);
    RecalculateSpeed();
}

// Modifiers add up instead of multiplying: two of -0.3 give 0.4, and a third would give 0.1, which
// the floor lifts to 0.35.
float UnitController::SpeedMultiplier() const {
    float m = 1.0f;
    for (const auto& sm : speedModifiers) m += sm->value;
    return std::max(m, kSpeedFloor);
}

// Must run after any change to the modifiers or the movement upgrade, since the agent keeps the
// speeds it was last given. Moving and turning are scaled alike.
void UnitController::RecalculateSpeed() {
    float m = SpeedMultiplier();
    if (engine::NavMeshAgent* a = agent.get()) {
        auto ms = GetTotalMS(false);
        platform::AgentSetSpeeds(*a, m * ms.first, m * ms.second);
    }
    // Shows the net effect: a speed bonus that outweighs the frost hides the indicator.
    if (frostIndicator) frostIndicator->SetActive(m < 1.0f);
}

// The fraction added to a base value, so 0.2 means 20% more. It is 0 for units that are not heroes
// and before the tracks exist, which leaves the base value as it is. With forNext it reads the
// next level instead of the current one.
float UnitController::Bonus(UpgradeType type, bool forNext) const {
    HeroController* hero = heroCon.get();
    if (!hero) return 0.0f;
    const UpgradeTrack* track = hero->GetTrackOfUpgrade(type);
    if (!track) return 0.0f;
    return forNext ? track->BonusFractionAtNextLevel() : track->BonusFraction();
}

float UnitController::GetTotalDamage(bool forNext) const {
    float base = combatProfile ? combatProfile->baseDamage : 0.0f;
    return base * (1.0f + Bonus(UpgradeType::Damage, forNext));
}

float UnitController::GetTotalHealth(bool forNext) const {
    float base = combatProfile ? combatProfile->baseHP : 0.0f;
    return base * (1.0f + Bonus(UpgradeType::Health, forNext));
}

std::pair<float, float> UnitController::GetTotalMS(bool forNext) const {
    if (!combatProfile) return {0.0f, 0.0f};
    float b = Bonus(UpgradeType::MovementSpeed, forNext);
    return {combatProfile->baseMoveSpeed * (1.0f + b), combatProfile->baseTurnSpeed * (1.0f + b)};
}

// Returns the active and the pad time after the attack speed bonus. The whole cycle is divided by
// 1 + bonus, and the time saved, r, comes out of the pad first. With A = 0.6 and P = 0.4, a bonus
// of 0.25 saves 0.2 and gives {0.6, 0.2}; a bonus of 1 saves 0.5, uses up the pad and gives {0.5,
// 0}.
std::pair<float, float> UnitController::GetReducedAttackTimes(bool fornext) const {
    if (!combatProfile) return {0.0f, 0.0f};
    float A = combatProfile->baseAttackActiveTime;
    float P = combatProfile->baseAttackPadTime;
    float r = (A + P) - (A + P) / (1.0f + Bonus(UpgradeType::AttackSpeed, fornext));
    if (P >= r) return {A, P - r};
    return {A - (r - P), 0.0f};
}

// How much faster the active part must play to fit its shortened time. It stays 1 while the pad
// can absorb the saving; with A = 0.6, P = 0.4 and a bonus of 1 it is 0.6 / 0.5 = 1.2. The split
// has to match GetReducedAttackTimes.
float UnitController::GetAttackSpeedMultiplier() const {
    if (!combatProfile) return 1.0f;
    float A = combatProfile->baseAttackActiveTime;
    float P = combatProfile->baseAttackPadTime;
    float r = (A + P) - (A + P) / (1.0f + Bonus(UpgradeType::AttackSpeed, false));
    if (P >= r) return 1.0f;
    return A / (A - (r - P));
}

void UnitController::SetDestination(engine::Vector3 destination) {
    engine::NavMeshAgent* a = agent.get();
    if (!a) return;
    // The saved point changes only when one is sent, so small steps add up: goals 0.2 and 0.4 m
    // away are skipped, and one at 0.6 m goes through.
    if (engine::Vector3::Distance(destination, destinationLocallySaved) < kDestinationTolerance) return;
    destinationLocallySaved = destination;
    platform::AgentSetDestination(*a, destination);
}

// Halts the unit where it stands by making its own position the destination. The stop is lifted
// straight away, so that the next destination can move the agent again.
void UnitController::SteadyUp() {
    engine::NavMeshAgent* a = agent.get();
    if (!a) return;
    platform::AgentSetStopped(*a, true);
    platform::AgentSetStopped(*a, false);
    SetDestination(transform().position());
}

void UnitController::Update() {
    if (!onUnitControllerUpdate.Empty()) onUnitControllerUpdate.Invoke();
}
