#include "game/UIMan.h"

#include <string>

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/storage/PublisherSdk.h"
#include "engine/storage/StorageService.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/HeroSelection.h"
#include "zelk/assets/ui/scripts/BarUI.h"
#include "zelk/extensions/ComponentExtender.h"
#include "zelk/game_type_management/BuildSpecManager.h"
#include "zelk/gameplay/level_management/GameLevelManager.h"
#include "zelk/gameplay/state_management/GameStateManager.h"

ENGINE_COMPONENT(UIMan);

namespace {
using ZELK::GameState;
using ZELK::GameStateManager;

engine::Ref<UIMan> g_instance;
constexpr float kCreativeNextLevelDelay = 4.0f;  // [s] after the result screen would have shown

ZELK::GameLevelManager* Levels() { return ZELK::GameLevelManager::Instance(); }
// The displayed level number; a fresh store's when no level manager runs (a scene loaded on its own).
int LevelNumberCurrent() {
    ZELK::GameLevelManager* m = Levels();
    return m ? m->LevelNumberCurrent() : 1;
}
engine::PublisherSdk& Sdk() { return engine::StorageService::Current().sdk(); }

void Show(const engine::Ref<engine::GameObject>& obj, bool shown) {
    if (engine::GameObject* o = obj.get()) o->SetActive(shown);
}
template <class C>
void Show(const engine::Ref<C>& component, bool shown) {
    if (C* c = component.get()) c->gameObject().SetActive(shown);
}
}  // namespace

UIMan* UIMan::Instance() { return g_instance.get(); }

engine::CanvasScaler* UIMan::canvasScaler() const { return GetComponent<engine::CanvasScaler>(); }

bool UIMan::HasHeroSelection() const { return static_cast<bool>(SelectionScreen); }

void UIMan::Awake() {
    g_instance = this;
    if (engine::RectTransform* knob = analogstick.get())
        if (engine::Transform* base = knob->transform().parent()) base->gameObject().SetActive(false);
    Show(progressionBar, false);
    Show(continueButton, false);
    if (engine::Button* b = continueButton.get()) b->onClick.Add(this, &UIMan::OnContinue);
    if (engine::Button* b = restartButton.get())
        b->onClick.Add([] { ZELK::GameLevelManager::OnRestartButtonClick(); });
    if (engine::Button* b = nextButton.get())
        b->onClick.Add([] {
            if (ZELK::GameLevelManager* m = Levels()) m->LoadNext(false);
        });
    ZELK::IStateMateAccess<GameState>* access = GameStateManager::stateAccess();
    if (!access) return;
    engine::Ref<UIMan> self(this);
    auto call = [self](void (UIMan::*method)()) {
        return [self, method] {
            if (UIMan* m = self.get()) (m->*method)();
        };
    };
    access->AddStateEntryCallback(GameState::ReadyUp, call(&UIMan::NewLevel));
    access->AddStateEntryCallback(GameState::Success, call(&UIMan::OnSuccess));
    access->AddStateEntryCallback(GameState::Fail, call(&UIMan::OnFail));
    access->AddStateEntryCallback(GameState::Game, call(&UIMan::ShowGame));
}

void UIMan::NewLevel() {
    bool gameplay = ZELK::BuildSpecManager::isGameplay();
    if (engine::Text* t = levelTitle.get())
        t->text = gameplay ? "Level " + std::to_string(LevelNumberCurrent()) : std::string();
    Show(taptToStartTextObject, gameplay);
    Show(levelPanel, true);
    Show(successPanel, false);
    Show(failPanel, false);
    Show(gamePanel, false);
    if (HeroSelection* selection = SelectionScreen.get()) {
        selection->ReadySelection();
        Show(tapToStartButton, false);
    } else if (engine::Button* tap = tapToStartButton.get()) {
        tap->gameObject().SetActive(true);
        // Wired at every new level, as the screens always were; a repeated request is refused by the
        // game state.
        tap->onClick.Add(this, &UIMan::OnTapToStart);
    } else {
        GameStateManager::RequestSwitch(GameState::Game);
    }
    Sdk().LevelStarted(LevelNumberCurrent());
}

void UIMan::OnTapToStart() {
    Show(tapToStartButton, false);
    GameStateManager::RequestSwitch(GameState::Game);
}

void UIMan::ShowGame() {
    Show(levelPanel, false);
    Show(gamePanel, true);
}

void UIMan::OnSuccess() {
    if (ZELK::GameLevelManager* m = Levels()) m->SetTheNextLevelAsUnlocked();
    ZELK::ComponentExtender::Add_DelayedAct(
        this,
        [this] {
            if (!ZELK::BuildSpecManager::isCreative()) {
                ShowSuccess();
                return;
            }
            ZELK::ComponentExtender::Add_DelayedAct(
                this, [] { ZELK::GameLevelManager::OnNextButtonClick_WithForceUnlock(); },
                kCreativeNextLevelDelay);
        },
        continuationWindowDelay);
}

void UIMan::OnFail() {
    ZELK::ComponentExtender::Add_DelayedAct(
        this,
        [this] {
            if (!ZELK::BuildSpecManager::isCreative()) ShowFail();
        },
        continuationWindowDelay);
}

void UIMan::ShowSuccess() {
    Show(levelPanel, true);
    Show(successPanel, true);
    Show(gamePanel, false);
    onSuccessShow.Invoke();
    Sdk().LevelCompleted(LevelNumberCurrent());
}

void UIMan::ShowFail() {
    Show(levelPanel, true);
    Show(failPanel, true);
    Show(gamePanel, false);
    onFailShow.Invoke();
    Sdk().LevelFailed(LevelNumberCurrent());
}

void UIMan::EnableProgression(float) {
    if (ZELK::BuildSpecManager::isCreative()) return;
    ZELK::BarUI* bar = progressionBar.get();
    if (!bar) return;
    bar->gameObject().SetActive(true);
    bar->LoadValue(0.0f, 100.0f, true, true);
}

void UIMan::UpdateProgression(float progress) {
    if (ZELK::BuildSpecManager::isCreative()) return;
    if (progress > continuationProgressRequirement) Show(continueButton, true);
    if (ZELK::BarUI* bar = progressionBar.get()) bar->LoadValue(progress * 100.0f, 100.0f, false, true);
}

void UIMan::OnContinue() {
    Show(continueButton, false);
    onContinueButtonClicked.Invoke();
    GameStateManager::RequestSwitch(GameState::Success);
}
