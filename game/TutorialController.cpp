#include "game/TutorialController.h"

#include <cstdio>

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/ui/Text.h"
#include "game/GameController.h"
#include "game/PlayerHeroTracker.h"
#include "game/TeamController.h"
#include "game/units/CombatProfile.h"
#include "game/units/controllers/HealthController.h"
#include "game/units/controllers/UnitController.h"
#include "zelk/gameplay/state_management/GameStateManager.h"

ENGINE_COMPONENT(TutorialController);

namespace {
engine::Ref<TutorialController> g_instance;
constexpr float kWholeMap = 10000.0f;

std::string FormatF0(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.0f", static_cast<double>(v));
    return buf;
}
}  // namespace

TutorialController* TutorialController::Instance() { return g_instance.get(); }

bool TutorialController::IsTutLevel() {
    TutorialController* t = Instance();
    return t && t->IsTutorial;
}

bool TutorialController::ShouldSpawnCreepWaves(float nextwavetime) {
    if (nextwavetime > 0.0f) creeptimeleft = nextwavetime;
    return !dontSpawnCreepWaves;
}

void TutorialController::controlpopup(bool show) {
    if (engine::Component* label = instruction.get()) label->gameObject().SetActive(show);
}

void TutorialController::popup(const std::string& poptext) {
    if (engine::Text* label = instruction.get()) label->text = poptext;
}

void TutorialController::Awake() { g_instance = this; }

void TutorialController::Start() {
    if (IsTutLevel()) {
        if (GameController* gc = GameController::Instance())
            if (TeamController* red = gc->TeamOf(TeamID::RED))
                for (auto& r : red->units) {
                    UnitController* u = r.get();
                    if (!u || !u->isStructure || !u->healthCon) continue;
                    float cut =
                        u == red->nexus.get() ? HQHealthReductionPercentage : TowerHealthReductionPercentage;
                    u->healthCon->SetHealth(u->healthCon->maxHealth * (1.0f - cut));
                }
        if (FocusOnEnemyHQAtStart) popup("Destroy Enemy Castle to win");
        if (XtraInstruction) popup("Stay behind friendly minions to avoid damage");
        if (skipTapToStart) {
            StartFlow();
        } else {
            engine::Log::Info("tutorial, but waiting for tap to start");
            engine::Ref<TutorialController> self(this);
            if (auto* access = ZELK::GameStateManager::stateAccess())
                access->AddStateExitCallback(ZELK::GameState::ReadyUp, [self] {
                    if (self) self->StartFlow();
                });
        }
    } else {
        popup("");
    }
    if (engine::GameObject* cam = EnemyHQcam.get()) cam->SetActive(FocusOnEnemyHQAtStart);
}

void TutorialController::StartFlow() { StartRoutine(TutorialFlow()); }

engine::Routine TutorialController::TutorialFlow() {
    engine::Log::Info("tutorial flow starting");
    if (engine::GameObject* cam = EnemyHQcam.get()) cam->SetActive(false);
    co_await engine::Wait(2.0f);

    PlayerHeroTracker* tracker = PlayerHeroTracker::instance();
    engine::Color ringColor = tracker ? tracker->RingColor() : engine::Color::white();
    GameController* gc = GameController::Instance();
    TeamController* blue = gc ? gc->TeamOf(TeamID::BLUE) : nullptr;
    if (!blue) co_return;

    while (true) {
        tracker = PlayerHeroTracker::instance();
        engine::Vector3 from = tracker
                                   ? tracker->Position()
                                   : (blue->nexus ? blue->nexus->transform().position() : engine::Vector3());
        pointarget = blue->GetClosestAliveEnemyInRadius(from, kWholeMap);
        UnitController* target = pointarget.get();
        if (!target) break;
        if (engine::Text* extra = XtraInstruction.get()) {
            extra->text = "Next minion wave in " + FormatF0(creeptimeleft);
            creeptimeleft -= engine::Time::deltaTime();
        }
        if (IndicatorTurnsGreen && tracker) {
            UnitController* hero = tracker->HeroUnit();
            float range = hero && hero->combatProfile ? hero->combatProfile->baseAttackRange : 0.0f;
            bool inReach = blue->GetClosestAliveEnemyInRadius(from, range) != nullptr;
            tracker->SetRingColor(inReach ? engine::Color(0, 1, 0, 1) : ringColor);
        }
        co_await engine::NextFrame();
    }
    if (tracker) tracker->SetRingColor(ringColor);
    if (engine::GameObject* p = pointer.get()) p->SetActive(false);
    if (engine::GameObject* d = DragTutorial.get()) d->SetActive(false);
    popup("");
    if (NoEnemyHQ) ZELK::GameStateManager::RequestSwitch(ZELK::GameState::Success);
}

void TutorialController::OnEnemyDeath(UnitController* deadunit) {
    if (deadunit) deadunit->onDeath.Remove(this, &TutorialController::OnEnemyDeath);
    ++deathcount;
    for (size_t i = 0; i < DisableOnDeath.size(); ++i)
        if (engine::GameObject* hint = DisableOnDeath[i].get())
            hint->SetActive(static_cast<int>(i) == deathcount);
}
