#pragma once
#include <memory>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/core/Component.h"
#include "engine/core/ExecutionOrder.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Ray.h"
#include "engine/core/Routine.h"
#include "game/HeroID.h"
#include "game/TeamID.h"
#include "game/UnitGrid.h"

namespace engine {
class Material;
}

class CombatProfile;
class MugshotController;
class UnitController;

// One team's roster: its placed units, heroes and minion waves, and the spatial queries through which
// units find enemies, friends and shelter.
class TeamController : public engine::Component {
public:
    static constexpr int executionOrder = engine::ExecutionOrder::TeamController;

    engine::Color hpBarColor;
    std::vector<engine::AssetRef<engine::Material>> teamMatSamples;  // base, dark, light, wall
    engine::Ref<UnitController> nexus;
    std::vector<engine::Ref<UnitController>> units;
    TeamID teamID = TeamID::BLUE;
    engine::PrefabRef basicCreepTemplate;
    engine::PrefabRef superCreepTemplate;
    engine::Ray nexusToNexusRay;
    int waveID = 0;
    int currentmeleecount = 0;
    int currentwaverepeatcount = 0;
    std::vector<UnitController*> enemies;
    std::vector<engine::Ref<UnitController>> heroes;  // every hero the team fielded, in spawn order

    template <class V>
    void Fields(V& v) {
        v("hpBarColor", hpBarColor);
        v("teamMatSamples", teamMatSamples);
        v("nexus", nexus);
        v("teamID", teamID);
        v("basicCreepTemplate", basicCreepTemplate);
        v("superCreepTemplate", superCreepTemplate);
    }

    void Init();
    void SpawnHeroes(const std::vector<HeroID>& heroData);
    void SpawnCreeps();
    void OnUnitDeath(UnitController* unit);
    void SetTeamIdentityForAllChildren();
    engine::Vector3 GetRandomizedSpawnPoint(engine::Vector3 posV_right_rad_forward) const;

    // The wave after `wavesBefore` waves with melee count m: (melee, ranged), tutorial overrides included.
    engine::Vector2 WaveComposition(int m, int wavesBefore) const;

    // The lists and pointers below are valid until the next call or the next frame.
    std::vector<UnitController*>& GetEnemies();
    std::vector<UnitController*> GetAllEnemiesInRadius(engine::Vector3 pos, float radius);
    std::vector<UnitController*> GetAllFriendsInRadius(const UnitController& unit, float radius) const;
    // The same answers in lists the team keeps, so asking allocates nothing: valid until the next call
    // of the same function on this team.
    const std::vector<UnitController*>& EnemiesInRadius(engine::Vector3 pos, float radius);
    const std::vector<UnitController*>& FriendsInRadius(const UnitController& unit, float radius) const;
    UnitController* GetClosestAliveEnemyInRadius(engine::Vector3 pos, float radius);
    // What a search that found no enemy tells the asker's next searches: while the enemy grids keep
    // their build, no enemy stood within `clear` [m] on the ground of `from`, less how far the grids
    // say their units strayed. The asker keeps it.
    struct EnemyClearance {
        engine::Vector3 from;
        float clear = 0.0f;
        uint64_t builds = ~uint64_t{0};        // the enemy grids' builds it was measured in
        const TeamController* team = nullptr;  // whose enemies
    };
    // The same answer as above; a search answered "none" by `known` is skipped.
    UnitController* GetClosestAliveEnemyInRadius(engine::Vector3 pos, float radius, EnemyClearance& known);
    UnitController* GetClosestFriendlyStructure(engine::Vector3 pos) const;
    UnitController* GetLowestHealthEnemyHeroUnitInRadius(engine::Vector3 pos, float radius);

    // Roster bookkeeping for summaries: every join (registration, spawn, respawn) and every death.
    int joined = 0;
    int died = 0;

    void Start() override;

private:
    void OnNexusDeath(UnitController* dead);
    void SpawnWave(int melee, int ranged);
    UnitController* SpawnCreep(const engine::PrefabRef& templ, engine::Vector3 offsets, bool warp);
    void RegisterForTutorial(UnitController& unit);
    engine::Routine HeroSpawnRoutine(HeroID heroID, bool isPlayer);
    MugshotController* MakeMugshot(const CombatProfile* profile);
    static void ShowDead(MugshotController* mug, bool dead);
    engine::Quaternion Facing() const;
    void Join(UnitController* unit);
    // The roster's grid, brought up to date first.
    UnitGrid& Grid() const;
    template <class F>
    void ForEachEnemyTeam(F&& visit);
    uint64_t nexusToken_ = 0;
    mutable UnitGrid grid_;
    std::vector<UnitController*> enemiesNear_;
    mutable std::vector<UnitController*> friendsNear_;
};
