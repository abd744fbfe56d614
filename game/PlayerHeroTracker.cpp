#include "game/PlayerHeroTracker.h"

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Text.h"
#include "game/GameController.h"
#include "game/TutorialController.h"
#include "game/UpgradePanelManager.h"
#include "game/units/controllers/HeroController.h"
#include "game/units/controllers/PlayerHeroInput.h"
#include "game/units/controllers/UnitController.h"
#include "zelk/assets/ui/scripts/BarUI.h"
#include "zelk/gameplay/state_management/GameStateManager.h"

ENGINE_COMPONENT(PlayerHeroTracker);

namespace {
engine::Ref<PlayerHeroTracker> g_instance;

bool GainsXP() {
    TutorialController* tut = TutorialController::Instance();
    return !tut || tut->AllowUpgrade();
}

engine::Renderer* Ring(UnitController* hero) {
    engine::GameObject* ring = hero ? hero->playerIndicator.get() : nullptr;
    return ring ? ring->GetComponentInChildren<engine::Renderer>(true) : nullptr;
}
}  // namespace

PlayerHeroTracker* PlayerHeroTracker::instance() { return g_instance.get(); }

engine::Vector3 PlayerHeroTracker::Position() const { return transform().position(); }

UnitController* PlayerHeroTracker::HeroUnit() const {
    HeroController* h = hero.get();
    return h ? h->unit.get() : nullptr;
}

engine::Color PlayerHeroTracker::RingColor() const {
    engine::Renderer* r = Ring(HeroUnit());
    return r ? r->material()->color : engine::Color::white();
}

void PlayerHeroTracker::SetRingColor(engine::Color color) {
    if (engine::Renderer* r = Ring(HeroUnit())) r->material()->color = color;
}

void PlayerHeroTracker::Start() { StartRoutine(Track()); }

void PlayerHeroTracker::OnDestroy() {
    if (HeroController* h = hero.get()) {
        h->onXPStateChanged.Remove(this, &PlayerHeroTracker::OnXPStateChanged);
        h->onLevelUp.Remove(this, &PlayerHeroTracker::OnLevelUp);
    }
}

void PlayerHeroTracker::ShowLevel() {
    HeroController* h = hero.get();
    if (engine::Text* t = playerBalanceText.get(); t && h) t->text = std::to_string(h->_level);
}

engine::Routine PlayerHeroTracker::Track() {
    g_instance = this;
    while (!PlayerHeroInput::Instance()) co_await engine::NextFrame();
    hero = PlayerHeroInput::Instance()->GetComponent<HeroController>();
    HeroController* h = hero.get();
    if (!h) co_return;
    ShowLevel();
    if (ZELK::BarUI* bar = XPBar.get()) {
        auto [held, needed] = h->LevelProgress();
        bar->LoadValue(held, needed, true, true);
    }
    bool shown = GainsXP();
    if (engine::Text* t = playerBalanceText.get()) t->gameObject().SetActive(shown);
    if (ZELK::BarUI* bar = XPBar.get()) bar->gameObject().SetActive(shown);
    h->onXPStateChanged.Add(this, &PlayerHeroTracker::OnXPStateChanged);
    h->onLevelUp.Add(this, &PlayerHeroTracker::OnLevelUp);
    do co_await engine::NextFrame();
    while (ZELK::GameStateManager::State() == ZELK::GameState::ReadyUp);
    while (ZELK::GameStateManager::State() == ZELK::GameState::Game) {
        if (UnitController* u = HeroUnit(); u && u->isAlive)
            transform().SetPosition(u->transform().position());
        co_await engine::NextFrame();
    }
}

void PlayerHeroTracker::OnXPStateChanged(int balance, int total, bool instant) {
    if (ZELK::BarUI* bar = XPBar.get())
        bar->LoadValue(static_cast<float>(balance), static_cast<float>(total), instant, true);
}

void PlayerHeroTracker::OnLevelUp(int) {
    ShowLevel();
    HeroController* h = hero.get();
    if (!h || !GainsXP() || !ZELK::GameStateManager::inGame()) return;
    if (GameController* gc = GameController::Instance()) gc->GamePauseControl(true);
    if (UpgradePanelManager* panel = UpgradePanelManager::Instance()) panel->Load(*h);
}
