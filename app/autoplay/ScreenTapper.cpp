/*
 * Picks the one button to press now and plays a short tap on it, one sample per call. Wanted
 * chooses afresh on each call, and NextSample starts over whenever the choice differs from
 * target_. The two also share cardTapped_: NextSample sets it once a hero card's tap is done, and
 * Wanted then passes over that card and goes on to play.
 */
#include "app/autoplay/ScreenTapper.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/GameController.h"
#include "game/HeroSelection.h"
#include "game/HeroSelectionButton.h"
#include "game/UIMan.h"

namespace {
bool Showing(engine::Button* b) { return b && b->isActiveAndEnabled() && b->interactable; }
bool Showing(const engine::Ref<engine::Button>& b) { return Showing(b.get()); }
bool Showing(const engine::Ref<engine::GameObject>& panel) { return panel && panel->activeInHierarchy(); }
}  // namespace

engine::Button* ScreenTapper::Wanted() {
    UIMan* ui = UIMan::Instance();
    if (!ui) return nullptr;
    if (Showing(ui->tapToStartButton)) return ui->tapToStartButton.get();
    HeroSelection* selection = ui->SelectionScreen.get();
    if (selection && selection->isActiveAndEnabled() && !selection->matchStarting()) {
        // The card of the hero chosen last, or the first one when that hero is still locked; then play.
        int hero = selection->IsLocked(selection->chosen()) ? 0 : selection->chosen();
        if (hero >= 0 && static_cast<size_t>(hero) < selection->selectionButtons.size())
            if (HeroSelectionButton* card = selection->selectionButtons[static_cast<size_t>(hero)].get())
                if (card->select && card->select.get() != cardTapped_.get() && Showing(card->select))
                    return card->select.get();
        return Showing(selection->playbutton) ? selection->playbutton.get() : nullptr;
    }
    // Forgotten only once the selection is inactive, so the next visit taps a card again.
    if (selection && !selection->isActiveAndEnabled()) cardTapped_.reset();
    if (Showing(ui->successPanel) && Showing(ui->nextButton)) return ui->nextButton.get();
    if (Showing(ui->failPanel) && Showing(ui->restartButton)) return ui->restartButton.get();
    return nullptr;
}

std::optional<engine::PointerSample> ScreenTapper::NextSample() {
    engine::Button* wanted = Wanted();
    float now = engine::Time::realtimeSinceStartup();
    if (wanted != target_.get()) {
        target_ = wanted;
        seenAt_ = now;
        step_ = 0;
    }
    if (!wanted) return std::nullopt;
    engine::RectTransform* rt = wanted->GetComponent<engine::RectTransform>();
    engine::Rect r;
    if (!rt || !rt->TryGetScreenRect(r)) return std::nullopt;
    engine::Vector2 at = r.center();
    // The reading pause holds at step 0 only; once begun, the tap runs through steps 1, 2 and 3 on
    // successive samples, held at 2.
    if (step_ == 0 && now - seenAt_ < kRead) return engine::PointerSample{at, false};
    step_ = step_ % 3 + 1;
    bool held = step_ == 2;
    if (step_ == 3) {
        // The tap lands with this release; a hero card stays where it is, so remember it was taken.
        if (engine::GameObject* card = &wanted->gameObject(); card->GetComponent<HeroSelectionButton>())
            cardTapped_ = wanted;
        // With target_ empty, the next call takes even the same button as new: step_ goes back to
        // 0 and the pause runs again before another tap.
        target_.reset();
    }
    return engine::PointerSample{at, held};
}
