#pragma once
#include "engine/core/Asset.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"

namespace engine {
class Button;
class CanvasScaler;
class RectTransform;
class Text;
}  // namespace engine
namespace ZELK {
class BarUI;
}

class HeroSelection;

// The level screens' manager on the level's interface canvas. It follows the global game state: on a
// new level it writes the title and opens the hero selection, waits for a tap or starts play; during
// play it shows the game panel; at the end, continuationWindowDelay seconds (scaled game time) after
// play stopped, the success or fail screen. It tells the publisher SDK when a level starts, is completed
// or fails, and holds the interface objects that other parts of the match place things into (hero
// portraits, the joystick). One per level scene, set when it wakes; its delays are delayed actions owned
// by it, so leaving the level drops them (an unlock made at the win stays).
class UIMan : public engine::Component {
public:
    static UIMan* Instance();

    engine::Event<> onContinueButtonClicked;
    engine::Event<> onSuccessShow;
    engine::Event<> onFailShow;
    engine::Ref<engine::GameObject> gamePanel;
    engine::Ref<engine::GameObject> successPanel;
    engine::Ref<engine::GameObject> failPanel;
    engine::Ref<engine::Button> restartButton;
    engine::Ref<engine::Button> nextButton;
    engine::Ref<engine::Button> inGameRestartButton;  // not wired here
    engine::Ref<engine::Text> levelTitle;
    engine::Ref<engine::GameObject> taptToStartTextObject;  // fixed spelling: scenes name it so
    engine::Ref<engine::GameObject> BlueHeroPanel;          // parent of team BLUE's hero portraits
    engine::Ref<engine::GameObject> RedHeroPanel;           // parent of team RED's hero portraits
    engine::PrefabRef MugTemplate;                          // a hero portrait, with a MugshotController
    engine::Ref<engine::RectTransform> analogstick;         // the joystick knob; its parent is the base
    engine::Ref<engine::Button> continueButton;
    float continuationWindowDelay = 1.2f;           // [s, >= 0] from the end of play to the result screen
    float continuationProgressRequirement = -1.0f;  // progress above which continue is offered
    engine::Ref<ZELK::BarUI> progressionBar;
    engine::Ref<engine::Button> tapToStartButton;  // optional
    engine::Ref<HeroSelection> SelectionScreen;    // optional
    // The panel around levelTitle: shown with the new-level and result screens, hidden during play.
    engine::Ref<engine::GameObject> levelPanel;

    template <class V>
    void Fields(V& v) {
        v("gamePanel", gamePanel);
        v("successPanel", successPanel);
        v("failPanel", failPanel);
        v("restartButton", restartButton);
        v("nextButton", nextButton);
        v("inGameRestartButton", inGameRestartButton);
        v("levelTitle", levelTitle);
        v("taptToStartTextObject", taptToStartTextObject);
        v("BlueHeroPanel", BlueHeroPanel);
        v("RedHeroPanel", RedHeroPanel);
        v("MugTemplate", MugTemplate);
        v("analogstick", analogstick);
        v("continueButton", continueButton);
        v("continuationWindowDelay", continuationWindowDelay);
        v("continuationProgressRequirement", continuationProgressRequirement);
        v("progressionBar", progressionBar);
        v("tapToStartButton", tapToStartButton);
        v("SelectionScreen", SelectionScreen);
        v("levelPanel", levelPanel);
    }

    // The canvas scaler of this component's own object, or null.
    engine::CanvasScaler* canvasScaler() const;
    bool HasHeroSelection() const;

    void ShowSuccess();
    void ShowFail();
    // The level-progress feature, for a level that reports its progress (0 ... 1); not in creative builds.
    void EnableProgression(float progress);
    void UpdateProgression(float progress);

    void Awake() override;

private:
    void NewLevel();
    void ShowGame();
    void OnSuccess();
    void OnFail();
    void OnContinue();
    void OnTapToStart();
};
