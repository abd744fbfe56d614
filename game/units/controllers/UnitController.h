#pragma once
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Limit.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "game/TeamID.h"
#include "game/units/SpeedModifier.h"

namespace engine {
class CapsuleCollider;
class NavMeshAgent;
}  // namespace engine

class BaseCommander;
class CombatProfile;
class HealthController;
class HeroController;
class Stance;
class TeamController;
class TeamTag;
class ThreatDetector;
class UnitVisualController;
enum class UpgradeType : int;

// The central component of every unit: minions, heroes, towers and the nexus.
class UnitController : public engine::Component {
public:
    static constexpr float bountyRadius = 15.0f;  // enemy heroes this near earn a dying unit's bounty [m]
    // Per unit title, how many units of that type were initialised in this run.
    static std::map<std::string, int>& unitTypeIndexDictionary();

    engine::Event<> onUnitControllerUpdate;
    engine::Event<> onDamageTaken;
    engine::Event<UnitController*> onDeath;

    // Coins each enemy hero within bountyRadius earns when this unit dies [coins, 0..1000000]; a
    // hero's own bounty comes from its level instead and reaches the whole map.
    int baseBounty = 10;
    engine::AssetRef<CombatProfile> combatProfile;
    engine::Ref<engine::GameObject> commandsKeeper;     // holds the stances, when `stances` is left empty
    engine::Ref<engine::CapsuleCollider> sizeCollider;  // the body others hit and measure the unit by
    engine::Ref<UnitVisualController> visualCon;
    std::vector<engine::Ref<Stance>> stances;  // by descending priority
    engine::Ref<Stance> currentStance;         // none while idle
    engine::Ref<HeroController> heroCon;       // set on heroes only
    engine::Ref<HealthController> healthCon;
    engine::Ref<ThreatDetector> threatDetector;
    engine::Ref<BaseCommander> commander;
    engine::Ref<engine::GameObject> playerIndicator;  // the player's range ring, shown while alive
    engine::Ref<engine::GameObject> frostIndicator;   // shown while slowed
    // Added to the speed multiplier (1 + the sum, floored at 0.35); frost adds a negative one.
    std::vector<SpeedModifierPtr> speedModifiers;
    bool isPlayer = false;     // the hero the person steers
    bool isStructure = false;  // a tower or castle: set by Init for a unit without an agent
    bool isDisabled = false;   // alive but takes no orders: no stance runs
    bool isAlive = false;      // from Init until its health reaches 0
    engine::Ref<TeamTag> teamTag;
    engine::Ref<engine::NavMeshAgent> agent;  // none on structures
    // Units that hit it since its last Init; gone ones read empty.
    std::vector<engine::Ref<UnitController>> attackers;
    // The destination last handed to the agent; a new one within half a metre is not sent again [m, world].
    engine::Vector3 destinationLocallySaved;

    template <class V>
    void Fields(V& v) {
        v("baseBounty", baseBounty, engine::Limit(0, 1000000));
        v("combatProfile", combatProfile);
        v("commandsKeeper", commandsKeeper);
        v("sizeCollider", sizeCollider);
        v("visualCon", visualCon);
        v("heroCon", heroCon);
        v("playerIndicator", playerIndicator);
        v("frostIndicator", frostIndicator);
        v("isPlayer", isPlayer);
        v("isDisabled", isDisabled);
    }

    bool isHero() const;
    bool CanAct() const { return isAlive && !isDisabled; }
    bool IsBusy() const;
    float Health() const;
    float unitSize() const;
    float rotSpeed() const;
    TeamController* TeamCon() const;
    TeamID teamID() const;

    void Init(TeamID teamID);
    void TakeDamage(UnitController* attacker, float damage);

    void RegisterAttacker(UnitController* attacker);
    void DeregisterAttacker(UnitController* attacker);
    bool IsAttackerRegistered(UnitController* attacker) const;

    void ApplySpeedModifier(const SpeedModifierPtr& sm);
    void RemoveSpeedModifier(const SpeedModifierPtr& sm);
    void UpgradeMovementSpeed() { RecalculateSpeed(); }
    // The speed multiplier from the modifiers, floored at 0.35.
    float SpeedMultiplier() const;

    float GetTotalDamage(bool forNext) const;
    float GetTotalHealth(bool forNext) const;
    std::pair<float, float> GetTotalMS(bool forNext) const;
    std::pair<float, float> GetReducedAttackTimes(bool fornext) const;
    float GetAttackSpeedMultiplier() const;

    void SetDestination(engine::Vector3 destination);
    void SteadyUp();

    template <class T>
    T* GetStanceOfType() const {
        for (const auto& s : stances)
            if (auto* t = dynamic_cast<T*>(s.get())) return t;
        return nullptr;
    }

    void DistributeBounty();
    void OnHealthZero();
    void OnRemove();

    void Update() override;

private:
    void RecalculateSpeed();
    float Bonus(UpgradeType type, bool forNext) const;
};
