#pragma once
#include <string>
#include <utility>
#include <vector>
#include "engine/core/Limit.h"
#include "engine/render/Material.h"

#include "engine/core/Asset.h"
#include "engine/core/Component.h"
#include "engine/core/ExecutionOrder.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "game/HeroID.h"
#include "game/HeroSpawnData.h"
#include "game/TeamID.h"

namespace engine {
class CanvasScaler;
class Text;
}  // namespace engine

class CombatProfile;
class MatchUp;
class TeamController;
class TutorialController;
class UnitController;
class UpgradeProfile;

// The match controller of a level: both teams, the match-up, the navigation mesh, the creep waves,
// hero spawning, pausing, and the level's shared settings and templates.
class GameController : public engine::Component {
public:
    static constexpr int executionOrder = engine::ExecutionOrder::MatchController;
    static GameController* Instance();
    static constexpr const char* kLastSelectedHeroKey = "PlayerLastSelectedHeroIndex";

    HeroSpawnData MatchSpawnData;
    std::vector<engine::AssetRef<MatchUp>> tutmatchUps;
    std::vector<engine::AssetRef<MatchUp>> matchUps;
    std::vector<std::pair<TeamID, engine::Ref<TeamController>>> teamControllers;  // BLUE entered first
    engine::Ref<TeamController> blueTeam;
    engine::Ref<TeamController> redTeam;
    engine::PrefabRef baseHeroTemplate;
    std::vector<engine::AssetRef<CombatProfile>> allHeroProfiles;
    // Melee creeps in each team's first waves [0..200]; one more once as many waves as the count have
    // come. Ranged creeps come to about a third of it. Lessons may set their own waves.
    int spawnPerWave = 3;
    float initialSpawnDelay = 0.0f;  // game seconds from the start of play to the first wave [s, 0..86400]
    float spawnInterval = 0.0f;      // game seconds between waves [s, > 0, <= 86400]
    // Spawn vectors, from the team's castle (its own placement without one) [m]: x along the castle's
    // right, y the scatter (up to y either way on both ground axes) [>= 0], z down the lane towards the
    // enemy castle.
    engine::Vector3 basicCreepPosVec{8, 0, 1};  // melee creeps
    engine::Vector3 superCreepPosVec{4, 0, 0};  // ranged creeps, a second after the melee ones
    engine::Vector3 heroSpawnVec{4, 1, 4};      // heroes, at the start and when they revive
    engine::PrefabRef floatyTextTemplate;
    engine::Ref<engine::CanvasScaler> floatyTextParent;
    engine::AssetRef<UpgradeProfile> upgradeProfile;
    int numberofcardsperlevel = 3;  // upgrade cards offered each time the panel opens, fewer when out [0..9]
    float HeroRespawnTime = 5.0f;   // game seconds a dead hero waits to revive [s, 0..86400]
    float HeroRespawnTimePerLevel =
        0.0f;  // added to it for each level a hero has above the first [s, 0..3600]
    engine::Ref<engine::Text> respawntext;
    engine::PrefabRef Deathpartticle;
    engine::PrefabRef Destructionparticle;
    engine::Ref<TutorialController> tutCon;
    int matchID = 0;
    engine::Ref<engine::Component> navMeshSurface;
    engine::AssetRef<engine::Material> allymat;  // computer heroes on the player's side

    template <class V>
    void Fields(V& v) {
        v("tutmatchUps", tutmatchUps);
        v("allymat", allymat);
        v("matchUps", matchUps);
        v("blueTeam", blueTeam);
        v("redTeam", redTeam);
        v("baseHeroTemplate", baseHeroTemplate);
        v("allHeroProfiles", allHeroProfiles);
        v("spawnPerWave", spawnPerWave, engine::Limit(0, 200));
        v("initialSpawnDelay", initialSpawnDelay, engine::Limit(0, 86400));
        v("spawnInterval", spawnInterval, engine::Limit::Above(0, 86400));
        v("basicCreepPosVec", basicCreepPosVec);
        v("superCreepPosVec", superCreepPosVec);
        v("heroSpawnVec", heroSpawnVec);
        v("floatyTextTemplate", floatyTextTemplate);
        v("floatyTextParent", floatyTextParent);
        v("upgradeProfile", upgradeProfile);
        v("numberofcardsperlevel", numberofcardsperlevel, engine::Limit(0, 9));
        v("HeroRespawnTime", HeroRespawnTime, engine::Limit(0, 86400));
        v("HeroRespawnTimePerLevel", HeroRespawnTimePerLevel, engine::Limit(0, 3600));
        v("respawntext", respawntext);
        v("Deathpartticle", Deathpartticle);
        v("Destructionparticle", Destructionparticle);
    }

    static int LastSelectedHeroIndex();
    static void SetLastSelectedHeroIndex(int index);
    // A choice made outside the game (the command line): LastSelectedHeroIndex reads it, without storing
    // it, until the player chooses again. Lasts for one Application.
    static void PreselectHero(HeroID hero);
    // LastSelectedHeroIndex as a hero that exists (Robin for a stored value out of range).
    static int PlayerHeroIndex();

    TeamController* TeamOf(TeamID id) const;
    // Seconds a hero of `level` stays dead before it respawns.
    float HeroRespawnTimeAt(int level) const;
    void HeroSpawning();
    void RequestRebakeNavmesh();
    UnitController* GetNexusPositionForTeam(TeamID team) const;
    UnitController* GetNexusPositionForFirstEnemyOfTeam(TeamID teamTag) const;
    CombatProfile* GetHeroProfile(HeroID heroID) const;
    void GamePauseControl(bool pause);
    void GenerateFloatyTextAtPoint(const std::string& text, engine::Vector3 position, engine::Color color);

    // Waves signalled so far by the creep-wave routine.
    int wavesSignalled = 0;

    void Awake() override;
    void Start() override;

private:
    void SelectMatchUp();
    engine::Routine CreepWaves();
};
