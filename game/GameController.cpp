#include "game/GameController.h"

#include <algorithm>
#include <limits>

#include "engine/core/Application.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Text.h"
#include "game/FloatyText.h"
#include "game/LineUp.h"
#include "game/MatchUp.h"
#include "game/TeamController.h"
#include "game/TutorialController.h"
#include "game/UIMan.h"
#include "game/UpgradeProfile.h"
#include "game/core/Platform.h"
#include "game/units/CombatProfile.h"
#include "game/units/controllers/UnitController.h"
#include "zelk/extensions/ComponentExtender.h"
#include "zelk/extensions/SpaceExtender.h"
#include "zelk/gameplay/state_management/GameStateManager.h"

ENGINE_COMPONENT(GameController);

namespace {
engine::Ref<GameController> g_instance;
HeroID g_preselected = HeroID::None;

const bool g_resetHook = [] {
    engine::Application::AddResetHook([] { g_preselected = HeroID::None; });
    return true;
}();
}  // namespace

GameController* GameController::Instance() { return g_instance.get(); }

int GameController::LastSelectedHeroIndex() {
    if (g_preselected != HeroID::None) return static_cast<int>(g_preselected);
    return engine::PlayerPrefs::GetInt(kLastSelectedHeroKey, 0);
}
void GameController::SetLastSelectedHeroIndex(int index) {
    g_preselected = HeroID::None;
    engine::PlayerPrefs::SetInt(kLastSelectedHeroKey, index);
}
void GameController::PreselectHero(HeroID hero) { g_preselected = hero; }

int GameController::PlayerHeroIndex() {
    int i = LastSelectedHeroIndex();
    return i >= 0 && i <= static_cast<int>(HeroID::Arthur) ? i : 0;
}

void GameController::Awake() {
    g_instance = this;
    teamControllers.clear();
    if (blueTeam) teamControllers.emplace_back(blueTeam->teamID, blueTeam);
    if (redTeam) teamControllers.emplace_back(redTeam->teamID, redTeam);
    tutCon = TutorialController::Instance();
    if (!tutCon) tutCon = engine::FindObjectOfType<TutorialController>(true);
    SelectMatchUp();
    if (blueTeam) blueTeam->Init();
    if (redTeam) redTeam->Init();
}

void GameController::SelectMatchUp() {
    const std::vector<engine::AssetRef<MatchUp>>* list = &matchUps;
    int index = 0;
    if (platform::LevelIsTutorial()) {
        index = tutCon && tutCon->SpawnHero() ? 1 : 0;
        list = &tutmatchUps;
    } else {
        index = platform::MainGameContentIndex(static_cast<int>(matchUps.size()));
    }
    matchID = index;
    if (index >= 0 && static_cast<size_t>(index) < list->size() && (*list)[static_cast<size_t>(index)])
        MatchSpawnData = HeroSpawnData((*list)[static_cast<size_t>(index)]->spawndata);
    else
        engine::Log::Error("No match-up " + std::to_string(index) + " in " +
                           (list == &tutmatchUps ? std::string("tutmatchUps") : std::string("matchUps")) +
                           " of " + gameObject().name);
}

void GameController::Start() {
    navMeshSurface = platform::AddNavMeshSurface(gameObject());
    if (navMeshSurface)
        engine::Log::Routine(navMeshSurface->gameObject().name + " (NavMeshSurface)");
    else
        engine::Log::Info("no navmesh found");
    TutorialController* tut = tutCon.get();
    if (!tut || tut->ShouldSpawnCreep()) StartRoutine(CreepWaves());
    if (engine::CanvasScaler* scaler = floatyTextParent.get())
        ZELK::SpaceExtender::StandardizeCanvasForSpaceTransformation(*scaler);
    UIMan* screens = UIMan::Instance();
    if (!screens || !screens->HasHeroSelection()) {
        // Without a selection screen the player's last choice and the level decide the line-up; with
        // one, its play button does.
        MatchSpawnData =
            LineUp::Decide(MatchSpawnData, platform::MainGameLevelIndex(), static_cast<int>(matchUps.size()),
                           static_cast<HeroID>(PlayerHeroIndex()));
        HeroSpawning();
    }
}

TeamController* GameController::TeamOf(TeamID id) const {
    for (auto& [team, controller] : teamControllers)
        if (team == id) return controller.get();
    return nullptr;
}

float GameController::HeroRespawnTimeAt(int level) const {
    return HeroRespawnTime + HeroRespawnTimePerLevel * static_cast<float>(std::max(level - 1, 0));
}

void GameController::HeroSpawning() {
    if (blueTeam) blueTeam->SpawnHeroes(MatchSpawnData.blues);
    if (redTeam) redTeam->SpawnHeroes(MatchSpawnData.reds);
}

void GameController::RequestRebakeNavmesh() {
    if (navMeshSurface) platform::BuildNavMesh(navMeshSurface.get());
}

UnitController* GameController::GetNexusPositionForTeam(TeamID team) const {
    TeamController* t = TeamOf(team);
    return t ? t->nexus.get() : nullptr;
}

UnitController* GameController::GetNexusPositionForFirstEnemyOfTeam(TeamID teamTag) const {
    for (auto& [team, controller] : teamControllers)
        if (TeamController* t = controller.get(); t && t->teamID != teamTag) return t->nexus.get();
    return nullptr;
}

CombatProfile* GameController::GetHeroProfile(HeroID heroID) const {
    for (const auto& p : allHeroProfiles)
        if (p && p->heroID == heroID) return p.get();
    return nullptr;
}

void GameController::GamePauseControl(bool pause) {
    if (TutorialController* tut = tutCon.get()) tut->controlpopup(!pause);
    engine::Time::SetTimeScale(pause ? 0.0f : 1.0f);
}

void GameController::GenerateFloatyTextAtPoint(const std::string& text, engine::Vector3 position,
                                               engine::Color color) {
    if (!floatyTextTemplate) return;
    engine::GameObject* obj =
        platform::PoolInstantiate(floatyTextTemplate, position, platform::MainCameraRotation());
    if (!obj) return;
    if (FloatyText* floaty = obj->GetComponent<FloatyText>()) floaty->Load(text, color);
    engine::Ref<engine::GameObject> ref(obj);
    ZELK::ComponentExtender::Add_DelayedAct(
        this,
        [ref] {
            if (ref) platform::PoolDestroy(ref.get());
        },
        2.0f);
}

engine::Routine GameController::CreepWaves() {
    while (ZELK::GameStateManager::State() != ZELK::GameState::Game) co_await engine::NextFrame();
    co_await engine::Wait(initialSpawnDelay);
    while (true) {
        if (ZELK::GameStateManager::State() != ZELK::GameState::Game) co_return;
        ++wavesSignalled;
        for (auto& [team, controller] : teamControllers)
            if (TeamController* t = controller.get()) t->SpawnCreeps();
        TutorialController* tut = tutCon.get();
        if (!tut || tut->ShouldSpawnCreepWaves(spawnInterval))
            co_await engine::Wait(spawnInterval);
        else
            co_await engine::Wait(std::numeric_limits<float>::max());
    }
}
