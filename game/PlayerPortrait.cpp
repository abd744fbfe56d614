#include "game/PlayerPortrait.h"

#include <string>

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "game/GameController.h"
#include "game/PlayerHeroTracker.h"
#include "game/TutorialController.h"
#include "game/UpgradeProfile.h"
#include "game/units/CombatProfile.h"
#include "game/units/controllers/HeroController.h"
#include "game/units/controllers/UnitController.h"
#include "zelk/assets/ui/scripts/BarUI.h"
#include "zelk/assets/ui/scripts/ToastUI.h"

ENGINE_COMPONENT(PlayerPortrait);

void PlayerPortrait::Start() {
    TutorialController* tut = TutorialController::Instance();
    if (tut && !tut->ShowHeroPortrait()) {
        gameObject().SetActive(false);
        return;
    }
    StartRoutine(Follow());
}

void PlayerPortrait::OnDestroy() {
    if (HeroController* h = hero_.get()) {
        h->onXPStateChanged.Remove(this, &PlayerPortrait::OnXPStateChanged);
        h->onHeroUpgraded.Remove(this, &PlayerPortrait::OnUpgraded);
    }
}

engine::Routine PlayerPortrait::Follow() {
    auto found = [] {
        PlayerHeroTracker* t = PlayerHeroTracker::instance();
        return t && t->hero;
    };
    while (!found()) co_await engine::NextFrame();
    HeroController* h = PlayerHeroTracker::instance()->hero.get();
    hero_ = h;
    UnitController* u = h->unit.get();
    if (engine::Image* p = portrait.get(); p && u && u->combatProfile)
        p->picture = engine::PictureRef(u->combatProfile->Blue);
    TutorialController* tut = TutorialController::Instance();
    bool xp = !tut || tut->AllowUpgrade();
    if (engine::GameObject* b = badge.get()) b->SetActive(xp);
    if (ZELK::BarUI* bar = XPBar.get()) {
        bar->gameObject().SetActive(xp);
        auto [held, needed] = h->LevelProgress();
        bar->LoadValue(held, needed, true, true);
    }
    h->onXPStateChanged.Add(this, &PlayerPortrait::OnXPStateChanged);
    h->onHeroUpgraded.Add(this, &PlayerPortrait::OnUpgraded);
}

void PlayerPortrait::OnXPStateChanged(int balance, int total, bool instant) {
    if (ZELK::BarUI* bar = XPBar.get())
        bar->LoadValue(static_cast<float>(balance), static_cast<float>(total), instant, true);
}

void PlayerPortrait::OnUpgraded(UpgradeType type) {
    HeroController* h = hero_.get();
    GameController* gc = GameController::Instance();
    const UpgradeData* data = gc && gc->upgradeProfile ? gc->upgradeProfile->GetUpgradeData(type) : nullptr;
    const UpgradeTrack* track = h ? h->GetTrackOfUpgrade(type) : nullptr;
    if (!data || !track || !ZELK::ToastUI::Instance()) return;
    ZELK::ToastUI::Load(data->Name + " Lv. " + std::to_string(track->level));
}
