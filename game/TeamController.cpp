#include "game/TeamController.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <limits>

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/render/Material.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/GameController.h"
#include "game/MugshotController.h"
#include "game/TeamTag.h"
#include "game/TutorialController.h"
#include "game/UIMan.h"
#include "game/core/Platform.h"
#include "game/units/CombatProfile.h"
#include "game/units/controllers/HealthController.h"
#include "game/units/controllers/HeroController.h"
#include "game/units/controllers/PlayerHeroInput.h"
#include "game/units/controllers/UnitController.h"
#include "game/units/controllers/UnitVisualController.h"
#include "game/units/stances/basic/FallBack.h"
#include "game/units/stances/basic/MarchOnwards.h"
#include "zelk/extensions/ComponentExtender.h"
#include "zelk/gameplay/state_management/GameStateManager.h"

ENGINE_COMPONENT(TeamController);

namespace {
constexpr float kZeroDistance = 1e-5f;
// How much further than it must a search that finds no enemy measures them, so that its answer holds
// while the asker and the enemies walk on. [m]
constexpr float kClearanceWindow = 6.0f;
// Room for float rounding in the distance tests. [m]
constexpr float kClearanceSlack = 0.01f;

std::string FormatF0(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.0f", static_cast<double>(v));
    return buf;
}
}  // namespace

void TeamController::Join(UnitController* unit) {
    // The roster's grid rebuilds when a unit of it is placed anew.
    unit->transform().SetMoveTracked(true);
    units.emplace_back(unit);
    ++joined;
}

void TeamController::Init() {
    GameController* gc = GameController::Instance();
    currentmeleecount = gc ? gc->spawnPerWave : 3;
    for (UnitController* u : gameObject().GetComponentsInChildren<UnitController>(true)) {
        if (!u->gameObject().activeSelf()) continue;
        u->Init(teamID);
        Join(u);
        RegisterForTutorial(*u);
    }
    nexusToNexusRay.origin = nexus ? nexus->transform().position() : transform().position();
    nexusToNexusRay.direction = engine::Vector3::zero();
    UnitController* enemyNexus = gc ? gc->GetNexusPositionForFirstEnemyOfTeam(teamID) : nullptr;
    if (enemyNexus) {
        engine::Vector3 d = enemyNexus->transform().position() - nexusToNexusRay.origin;
        nexusToNexusRay.direction =
            d.magnitude() > kZeroDistance ? d / d.magnitude() : engine::Vector3::zero();
    }
}

void TeamController::RegisterForTutorial(UnitController& unit) {
    if (teamID != TeamID::RED || !TutorialController::IsTutLevel()) return;
    TutorialController* tut = TutorialController::Instance();
    unit.onDeath.Add(tut, &TutorialController::OnEnemyDeath);
    engine::Log::Routine("Enemy " + unit.gameObject().name + " registered for tutorial");
}

void TeamController::Start() {
    if (UnitController* n = nexus.get())
        nexusToken_ = n->onDeath.Add([this](UnitController* dead) { OnNexusDeath(dead); });
}

void TeamController::OnNexusDeath(UnitController* dead) {
    if (dead) dead->onDeath.Remove(nexusToken_);
    nexusToken_ = 0;
    ZELK::GameStateManager::RequestSwitch(teamID == TeamID::BLUE ? ZELK::GameState::Fail
                                                                 : ZELK::GameState::Success);
}

// Without a nexus (a lesson without enemy castle) the team's own placement stands in for it.
engine::Quaternion TeamController::Facing() const {
    return nexus ? nexus->transform().rotation() : transform().rotation();
}

engine::Vector3 TeamController::GetRandomizedSpawnPoint(engine::Vector3 v) const {
    engine::Vector3 base = nexus ? nexus->transform().position() : transform().position();
    engine::Vector3 right = nexus ? nexus->transform().right() : transform().right();
    float r1 = engine::Random::Range(-v.y, v.y);
    float r2 = engine::Random::Range(-v.y, v.y);
    return base + nexusToNexusRay.direction * v.z + right * v.x + engine::Vector3(r1, 0.0f, r2);
}

void TeamController::OnUnitDeath(UnitController* unit) {
    auto it = std::find_if(units.begin(), units.end(),
                           [unit](const engine::Ref<UnitController>& r) { return r.get() == unit; });
    if (it == units.end()) return;
    units.erase(it);
    ++died;
}

void TeamController::SetTeamIdentityForAllChildren() {
    for (TeamTag* tag : gameObject().GetComponentsInChildren<TeamTag>(true)) tag->teamID = teamID;
}

// ---- heroes

void TeamController::SpawnHeroes(const std::vector<HeroID>& heroData) {
    for (size_t i = 0; i < heroData.size(); ++i) {
        engine::Log::Routine("spawning hero " + engine::EnumName(heroData[i]) + " from team " +
                             engine::EnumName(teamID));
        bool isPlayer = i == 0 && teamID == TeamID::BLUE;
        StartRoutine(HeroSpawnRoutine(heroData[i], isPlayer));
    }
}

// The hero's portrait in its team's row of the level screens, or null when the level has none.
MugshotController* TeamController::MakeMugshot(const CombatProfile* profile) {
    UIMan* screens = UIMan::Instance();
    if (!screens || !screens->MugTemplate) return nullptr;
    engine::GameObject* panel =
        (teamID == TeamID::RED ? screens->RedHeroPanel : screens->BlueHeroPanel).get();
    engine::GameObject* mugObj =
        engine::Instantiate(*screens->MugTemplate.get(), panel ? &panel->transform() : nullptr, false);
    MugshotController* mug = mugObj->GetComponent<MugshotController>();
    if (mug) {
        if (engine::Image* photo = mug->mugphoto.get(); photo && profile)
            photo->picture = engine::PictureRef(teamID == TeamID::RED ? profile->Red : profile->Blue);
        if (engine::Image* bg = mug->mugBG.get())
            bg->color = teamID == TeamID::RED ? mug->RedTeamColor : mug->BlueTeamBG;
        ShowDead(mug, false);
    }
    TutorialController* tut = TutorialController::Instance();
    mugObj->SetActive(!tut || tut->ShowHeroPortrait());
    return mug;
}

void TeamController::ShowDead(MugshotController* mug, bool dead) {
    if (!mug) return;
    if (engine::GameObject* d = mug->darkener.get()) d->SetActive(dead);
    if (engine::Text* timer = mug->timer.get(); timer && !dead) timer->text.clear();
}

engine::Routine TeamController::HeroSpawnRoutine(HeroID heroID, bool isPlayer) {
    GameController* gc = GameController::Instance();
    if (!gc || !gc->baseHeroTemplate) co_return;
    engine::GameObject* obj =
        engine::Instantiate(*gc->baseHeroTemplate.get(), GetRandomizedSpawnPoint(gc->heroSpawnVec), Facing());
    engine::Ref<UnitController> unit(obj->GetComponent<UnitController>());
    if (!unit) co_return;
    CombatProfile* profile = gc->GetHeroProfile(heroID);
    unit->combatProfile = profile;
    unit->heroCon = unit->GetComponent<HeroController>();
    if (unit->heroCon) unit->visualCon = unit->heroCon->PreLoad(*unit, heroID);

    engine::Ref<MugshotController> mug(MakeMugshot(profile));

    PlayerHeroInput* input = nullptr;
    if (isPlayer) {
        unit->isPlayer = true;
        unit->gameObject().name = "PlayerHero";
        input = unit->gameObject().AddComponent<PlayerHeroInput>();
        if (unit->commandsKeeper)
            for (Stance* s : unit->commandsKeeper->GetComponents<Stance>())
                if (dynamic_cast<FallBack*>(s) || dynamic_cast<MarchOnwards*>(s)) s->basePriority = 0;
    }
    unit->Init(teamID);
    if (input) input->Init(*unit);
    Join(unit.get());
    heroes.push_back(unit);

    while (!ZELK::GameStateManager::inGame()) co_await engine::NextFrame();

    engine::Ref<engine::Text> respawn = isPlayer ? gc->respawntext : engine::Ref<engine::Text>();
    while (true) {
        while (unit && unit->isAlive) co_await engine::NextFrame();
        if (!unit) co_return;

        ShowDead(mug.get(), true);
        if (respawn) {
            respawn->text.clear();
            if (engine::Transform* panel = gc->respawntext->transform().parent())
                panel->gameObject().SetActive(true);
        }
        HeroController* deadHero = unit->heroCon.get();
        float wait = gc->HeroRespawnTimeAt(deadHero ? deadHero->_level : 1);
        float t = 0.0f;
        // The countdown shows whole seconds: written again only when the rounded figure changes.
        float shown = std::numeric_limits<float>::quiet_NaN();
        while (t < wait) {
            if (const float now = std::nearbyint(wait - t); now != shown) {
                shown = now;
                std::string left = FormatF0(wait - t);
                if (MugshotController* m = mug.get())
                    if (engine::Text* timer = m->timer.get()) timer->text = left;
                if (respawn) {
                    respawn->text.assign("Reviving Your Hero in ");
                    respawn->text += left;
                }
            }
            t += engine::Time::deltaTime();
            co_await engine::NextFrame();
        }
        if (!unit) co_return;

        if (respawn) {
            respawn->text.clear();
            if (engine::Transform* panel = gc->respawntext->transform().parent())
                panel->gameObject().SetActive(false);
        }
        ShowDead(mug.get(), false);
        unit->gameObject().SetActive(false);
        unit->gameObject().SetActive(true);
        unit->transform().SetPosition(GetRandomizedSpawnPoint(gc->heroSpawnVec));
        unit->transform().SetRotation(Facing());
        unit->Init(teamID);
        if (HeroController* hero = unit->heroCon.get()) hero->onRespawn.Invoke(hero);
        if (input) input->Init(*unit);
        Join(unit.get());

        if (!ZELK::GameStateManager::inGame()) co_return;
    }
}

// ---- minion waves

engine::Vector2 TeamController::WaveComposition(int m, int k) const {
    int melee = m;
    int ranged = (k + 1) % 3 == 2 ? m / 3 + 1 : m / 3;
    if (TutorialController* tut = TutorialController::Instance()) {
        const auto& overrides = tut->SpawnOverridelist(teamID);
        if (!overrides.empty()) {
            const auto& entry =
                overrides[static_cast<size_t>(std::min<int>(k, static_cast<int>(overrides.size()) - 1))];
            melee = entry.x;
            ranged = entry.y;
        }
    }
    return {static_cast<float>(melee), static_cast<float>(ranged)};
}

void TeamController::SpawnCreeps() {
    int m = currentmeleecount;
    int k = waveID++;
    engine::Vector2 wave = WaveComposition(m, k);
    SpawnWave(static_cast<int>(wave.x), static_cast<int>(wave.y));
    if (++currentwaverepeatcount >= currentmeleecount) {
        ++currentmeleecount;
        currentwaverepeatcount = 0;
    }
}

UnitController* TeamController::SpawnCreep(const engine::PrefabRef& templ, engine::Vector3 offsets,
                                           bool warp) {
    if (!templ) return nullptr;
    engine::Vector3 at = GetRandomizedSpawnPoint(offsets);
    engine::GameObject* obj = platform::PoolInstantiate(templ, at, Facing());
    UnitController* unit = obj ? obj->GetComponent<UnitController>() : nullptr;
    if (!unit) return nullptr;
    unit->Init(teamID);
    if (warp && unit->agent) platform::AgentWarp(*unit->agent, at);
    Join(unit);
    RegisterForTutorial(*unit);
    return unit;
}

void TeamController::SpawnWave(int melee, int ranged) {
    GameController* gc = GameController::Instance();
    engine::Vector3 meleeVec = gc ? gc->basicCreepPosVec : engine::Vector3(8, 0, 1);
    for (int i = 0; i < melee; ++i) SpawnCreep(basicCreepTemplate, meleeVec, false);
    TutorialController* tut = TutorialController::Instance();
    if (tut && tut->SpawnOnlyMeleeCreep()) return;
    ZELK::ComponentExtender::Add_DelayedAct(
        this,
        [this, ranged] {
            GameController* g = GameController::Instance();
            engine::Vector3 rangedVec = g ? g->superCreepPosVec : engine::Vector3(4, 0, 0);
            for (int i = 0; i < ranged; ++i) SpawnCreep(superCreepTemplate, rangedVec, true);
        },
        1.0f);
}

// ---- spatial queries
//
// Each team keeps its roster in a grid; a question looks at the nearby cells only. The candidates come
// in roster order, so ties and the order of lists are those of a scan of the whole roster.

UnitGrid& TeamController::Grid() const {
    grid_.Refresh(units, joined, died);
    return grid_;
}

template <class F>
void TeamController::ForEachEnemyTeam(F&& visit) {
    if (GameController* gc = GameController::Instance())
        for (auto& [id, team] : gc->teamControllers)
            if (TeamController* t = team.get(); t && t != this && t->teamID != teamID) visit(t->Grid());
}

std::vector<UnitController*>& TeamController::GetEnemies() {
    enemies.clear();
    if (GameController* gc = GameController::Instance())
        for (auto& [id, team] : gc->teamControllers)
            if (TeamController* t = team.get(); t && t != this && t->teamID != teamID)
                for (auto& u : t->units)
                    if (UnitController* p = u.get()) enemies.push_back(p);
    return enemies;
}

namespace {
#ifndef NDEBUG
// The plain scans the grid answers must agree with; checked in debug builds.
std::vector<UnitController*> ScanInRadius(const std::vector<UnitController*>& all, engine::Vector3 pos,
                                          float radius, const UnitController* except) {
    std::vector<UnitController*> out;
    for (UnitController* u : all)
        if (u->isAlive && u != except && engine::Vector3::Distance(pos, u->transform().position()) < radius)
            out.push_back(u);
    return out;
}

UnitController* ScanClosest(const std::vector<UnitController*>& all, engine::Vector3 pos, float radius) {
    UnitController* best = nullptr;
    float bestD = 0.0f;
    for (UnitController* u : all) {
        if (!u->isAlive) continue;
        float d = engine::Vector3::Distance(pos, u->transform().position()) - u->unitSize();
        if (d >= radius) continue;
        if (!best || d < bestD) {
            best = u;
            bestD = d;
        }
    }
    return best;
}

std::vector<UnitController*> Live(const std::vector<engine::Ref<UnitController>>& roster) {
    std::vector<UnitController*> out;
    for (auto& r : roster)
        if (UnitController* u = r.get()) out.push_back(u);
    return out;
}
#endif
}  // namespace

std::vector<UnitController*> TeamController::GetAllEnemiesInRadius(engine::Vector3 pos, float radius) {
    return EnemiesInRadius(pos, radius);
}

std::vector<UnitController*> TeamController::GetAllFriendsInRadius(const UnitController& unit,
                                                                   float radius) const {
    return FriendsInRadius(unit, radius);
}

const std::vector<UnitController*>& TeamController::EnemiesInRadius(engine::Vector3 pos, float radius) {
    std::vector<UnitController*>& out = enemiesNear_;
    out.clear();
    ForEachEnemyTeam([&](UnitGrid& grid) {
        out.reserve(out.size() + grid.entries().size());
        for (uint32_t i : grid.Near(pos, radius))
            if (UnitController* u = grid.entries()[i].unit.get();
                u && u->isAlive && engine::Vector3::Distance(pos, u->transform().position()) < radius)
                out.push_back(u);
    });
    assert(out == ScanInRadius(GetEnemies(), pos, radius, nullptr));
    return out;
}

const std::vector<UnitController*>& TeamController::FriendsInRadius(const UnitController& unit,
                                                                    float radius) const {
    std::vector<UnitController*>& out = friendsNear_;
    out.clear();
    engine::Vector3 pos = unit.transform().position();
    UnitGrid& grid = Grid();
    out.reserve(grid.entries().size());
    for (uint32_t i : grid.Near(pos, radius)) {
        UnitController* u = grid.entries()[i].unit.get();
        if (u && u->isAlive && u != &unit &&
            engine::Vector3::Distance(pos, u->transform().position()) < radius)
            out.push_back(u);
    }
    assert(out == ScanInRadius(Live(units), pos, radius, &unit));
    return out;
}

UnitController* TeamController::GetClosestAliveEnemyInRadius(engine::Vector3 pos, float radius) {
    UnitController* best = nullptr;
    float bestD = 0.0f;
    ForEachEnemyTeam([&](UnitGrid& grid) {
        // Distances are measured to the units' surfaces, so look as far as the widest unit reaches.
        for (uint32_t i : grid.Near(pos, radius + grid.maxUnitSize())) {
            UnitController* u = grid.entries()[i].unit.get();
            if (!u || !u->isAlive) continue;
            float d = engine::Vector3::Distance(pos, u->transform().position()) - u->unitSize();
            if (d >= radius) continue;
            if (!best || d < bestD) {
                best = u;
                bestD = d;
            }
        }
    });
    assert(best == ScanClosest(GetEnemies(), pos, radius));
    return best;
}

UnitController* TeamController::GetClosestAliveEnemyInRadius(engine::Vector3 pos, float radius,
                                                             EnemyClearance& known) {
    // Most searches (nine in ten in a match) find no enemy, from about where the last one found none.
    uint64_t builds = 0;
    float drift = 0.0f, widest = 0.0f;
    bool finite = std::isfinite(pos.x) && std::isfinite(pos.z) && std::isfinite(radius);
    ForEachEnemyTeam([&](UnitGrid& grid) {
        builds += grid.builds();
        drift = std::max(drift, grid.drift());
        widest = std::max(widest, grid.maxUnitSize());
        finite = finite && grid.finite();
    });
    // Units can be this far from their kept positions: drift along each ground axis.
    const float strayed = drift * 1.4143f;
    if (known.builds == builds && known.team == this) {
        const float dx = pos.x - known.from.x, dz = pos.z - known.from.z;
        const float moved = std::sqrt(dx * dx + dz * dz);
        if (known.clear - moved - strayed - widest > radius + kClearanceSlack) {
            assert(!ScanClosest(GetEnemies(), pos, radius));
            return nullptr;
        }
    }
    known.builds = ~uint64_t{0};
    UnitController* best = GetClosestAliveEnemyInRadius(pos, radius);
    if (best || !finite) return best;
    const float window = radius + widest + strayed + kClearanceWindow;
    float clear = window;
    ForEachEnemyTeam([&](UnitGrid& grid) { clear = std::min(clear, grid.GroundClearance(pos, window)); });
    known = {pos, clear, builds, this};
    return nullptr;
}

UnitController* TeamController::GetClosestFriendlyStructure(engine::Vector3 pos) const {
    UnitController* best = nullptr;
    float bestD = 0.0f;
    UnitGrid& grid = Grid();
    for (uint32_t i : grid.structures()) {
        UnitController* u = grid.entries()[i].unit.get();
        if (!u || !u->isAlive || !u->isStructure) continue;
        float d = engine::Vector3::Distance(pos, u->transform().position());
        if (!best || d < bestD) {
            best = u;
            bestD = d;
        }
    }
    return best;
}

UnitController* TeamController::GetLowestHealthEnemyHeroUnitInRadius(engine::Vector3 pos, float radius) {
    UnitController* best = nullptr;
    float bestH = 0.0f;
    ForEachEnemyTeam([&](UnitGrid& grid) {
        for (uint32_t i : grid.heroes()) {
            UnitController* u = grid.entries()[i].unit.get();
            if (!u || !u->isAlive || !u->isHero()) continue;
            if (engine::Vector3::Distance(pos, u->transform().position()) - u->unitSize() >= radius) continue;
            float h = u->Health();
            if (!best || h < bestH) {
                best = u;
                bestH = h;
            }
        }
    });
    return best;
}
