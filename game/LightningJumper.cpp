/*
 * Moves one lightning bolt through a chain of strikes. startjump begins the first search;
 * searchenemies picks a target and starts Flight, and Flight strikes and calls searchenemies again
 * with one strike fewer. The target field links the two: after a strike it still holds the unit
 * just hit, which the next search uses to avoid hitting it twice in a row. Each way out of the
 * chain destroys the bolt's object.
 */
#include "game/LightningJumper.h"

#include <algorithm>

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "game/GameController.h"
#include "game/TeamController.h"
#include "game/core/Platform.h"
#include "game/units/CombatProfile.h"
#include "game/units/controllers/HeroController.h"
#include "game/units/controllers/UnitController.h"

ENGINE_COMPONENT(LightningJumper);

namespace {
constexpr float kArrived = 0.1f;
constexpr float kEffectLinger = 1.0f;

// Drops the height, so the bolt keeps its own height in flight and arrival is judged on the ground
// plane.
engine::Vector3 Flat(engine::Vector3 v) { return {v.x, 0.0f, v.z}; }
}  // namespace

void LightningJumper::startjump(HeroController& hero, int jumpcount) {
    first = true;
    attacker = &hero;
    hitenemies.clear();
    searchenemies(jumpcount);
}

bool LightningJumper::Excluded(UnitController* u) const {
    for (const auto& r : hitenemies)
        if (r.get() == u) return true;
    return false;
}

void LightningJumper::searchenemies(int jumpcount) {
    HeroController* hero = attacker.get();
    UnitController* caster = hero ? hero->unit.get() : nullptr;
    TeamController* team = caster ? caster->TeamCon() : nullptr;
    float radius = jumpradius;
    if (first) {
        // The first search starts from the caster, so it must reach at least 1 m past the attack
        // range: with range 6 and jumpradius 5 it uses 7, with range 3 it stays at 5.
        float range = caster && caster->combatProfile ? caster->combatProfile->baseAttackRange : 0.0f;
        radius = std::max(jumpradius, range + 1.0f);
        first = false;
    }
    // Shared by every bolt and read only before the flight starts, which may strike and search at once.
    static std::vector<UnitController*> candidates;
    // The list is static and still holds the previous search's units.
    candidates.clear();
    if (team)
        for (UnitController* u : team->EnemiesInRadius(transform().position(), radius))
            if (!Excluded(u) && std::find(candidates.begin(), candidates.end(), u) == candidates.end())
                candidates.push_back(u);
    if (candidates.empty()) {
        engine::Destroy(&gameObject());
        return;
    }
    UnitController* current = target.get();
    // The last target survived the strike, so the bolt needs someone else to leap to; fewer than
    // two candidates end the chain.
    if (current && current->isAlive) {
        if (candidates.size() < 2) {
            engine::Destroy(&gameObject());
            return;
        }
        // Walks from the back and takes the first unit that differs from the last target.
        // Duplicates were dropped above, so two candidates guarantee a match.
        for (auto it = candidates.rbegin(); it != candidates.rend(); ++it)
            if (*it != current) {
                target = *it;
                break;
            }
    } else {
        target = candidates.front();
    }
    StartRoutine(Flight(jumpcount));
}

engine::Routine LightningJumper::Flight(int jumpcount) {
    HeroController* hero = attacker.get();
    UnitController* caster = hero ? hero->unit.get() : nullptr;
    bool blue = !caster || caster->teamID() == TeamID::BLUE;
    const engine::PrefabRef& fxTemplate = blue ? particle : particlenemy;
    engine::Ref<engine::GameObject> fx;
    // Pooled: a bolt makes one per strike, and a hero with the upgrade casts often.
    if (fxTemplate)
        fx = platform::PoolInstantiate(fxTemplate, transform().position(), transform().rotation(),
                                       &transform());
    engine::Vector3 direction =
        target ? Flat(target->transform().position() - transform().position()) : engine::Vector3::zero();
    // Ends on arrival within 0.1 m or when the target dies or vanishes. The direction is measured
    // again after each move, so the bolt follows a moving target, and MoveTowards does not
    // overshoot: at 30 m/s and 60 frames per second a step is at most 0.5 m.
    while (direction.magnitude() > kArrived && target && target->isAlive) {
        transform().SetRotation(engine::Quaternion::LookRotation(direction, engine::Vector3::up()));
        transform().SetPosition(engine::Vector3::MoveTowards(transform().position(),
                                                             transform().position() + direction,
                                                             chasespeed * engine::Time::deltaTime()));
        direction = Flat(target->transform().position() - transform().position());
        co_await engine::NextFrame();
    }
    UnitController* struck = target.get();
    // The loop also ends on a lost target; the bolt then strikes nothing and its remaining strikes
    // are dropped.
    if (!struck || !struck->isAlive) {
        engine::Destroy(&gameObject());
        co_return;
    }
    struck->RegisterAttacker(caster);
    float damage = struck->isHero() ? kHeroDamage : (struck->isStructure ? kStructureDamage : kUnitDamage);
    struck->TakeDamage(caster, damage);
    --jumpcount;
    // The effect was made under the bolt, so it moves to the struck unit before the bolt can be
    // destroyed and lingers there for a second.
    if (engine::GameObject* effect = fx.get()) {
        effect->transform().SetParent(&struck->transform(), true);
        platform::PoolDestroyAfter(effect, kEffectLinger, GameController::Instance());
    }
    // The count is strikes left: a bolt started with 3 flies with 3, 2 and 1, then ends.
    if (jumpcount > 0)
        searchenemies(jumpcount);
    else
        engine::Destroy(&gameObject());
}
