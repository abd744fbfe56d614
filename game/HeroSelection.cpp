#include "game/HeroSelection.h"

#include <algorithm>

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/GameController.h"
#include "game/HeroSelectionButton.h"
#include "game/LineUp.h"
#include "game/MatchUpUnit.h"
#include "game/core/Platform.h"
#include "game/units/CombatProfile.h"
#include "zelk/extensions/Centralizer.h"
#include "zelk/gameplay/randomization/GamerTagGenerator.h"
#include "zelk/gameplay/state_management/GameStateManager.h"

ENGINE_COMPONENT(HeroSelection);

namespace {
using ZELK::GameState;
using ZELK::GameStateManager;

CombatProfile* ProfileAt(int index) {
    GameController* gc = GameController::Instance();
    if (!gc || index < 0 || static_cast<size_t>(index) >= gc->allHeroProfiles.size()) return nullptr;
    return gc->allHeroProfiles[static_cast<size_t>(index)].get();
}

void SetPicture(const engine::Ref<engine::Image>& image, const std::string& picture) {
    if (engine::Image* i = image.get()) i->picture = engine::PictureRef(picture);
}

void SetText(const engine::Ref<engine::Text>& label, const std::string& text) {
    if (engine::Text* t = label.get()) t->text = text;
}

void SetFill(const engine::Ref<engine::Image>& image, float fill) {
    if (engine::Image* i = image.get()) i->fillAmount = fill;
}

void Show(engine::GameObject* obj, bool shown) {
    if (obj) obj->SetActive(shown);
}

engine::GameObject* EntryOf(const engine::Ref<engine::Image>& image) {
    engine::Image* i = image.get();
    engine::Transform* parent = i ? i->transform().parent() : nullptr;
    return parent ? &parent->gameObject() : nullptr;
}
}  // namespace

float HeroSelection::DamagePerSecond(const CombatProfile& p) {
    float cycle = p.baseAttackPadTime + p.baseAttackActiveTime;
    return cycle > 0.0f ? p.baseDamage / cycle : 0.0f;
}

float HeroSelection::StatFill(float value, engine::Vector2 range) {
    return range.y != 0.0f ? (value - range.x) / range.y : 0.0f;
}

std::string HeroSelection::LoadingLine(int loaded, int entries) {
    return "Finding match...\n" + std::to_string(loaded) + "/" + std::to_string(entries);
}

bool HeroSelection::IsLocked(int heroIndex) const {
    return heroIndex == kLockedHero && platform::MainGameLevelIndex() < meleeHeroUnlockLevel;
}

void HeroSelection::ReadySelection() {
    gameObject().SetActive(true);
    started_ = false;
    if (!gameCallbackAdded_)
        if (auto* access = GameStateManager::stateAccess()) {
            engine::Ref<HeroSelection> self(this);
            access->AddStateEntryCallback(GameState::Game, [self] {
                if (HeroSelection* s = self.get()) s->OnGameStarted();
            });
            gameCallbackAdded_ = true;
        }
    Show(matchmakingscreen.get(), false);
    if (engine::Button* play = playbutton.get()) {
        play->onClick.Remove(this, &HeroSelection::OnPlay);
        play->onClick.Add(this, &HeroSelection::OnPlay);
    }
    for (size_t i = 0; i < selectionButtons.size(); ++i) {
        HeroSelectionButton* card = selectionButtons[i].get();
        if (!card) continue;
        int hero = static_cast<int>(i);
        if (CombatProfile* p = ProfileAt(hero)) {
            SetPicture(card->HeroImage, p->Blue);
            SetText(card->heroName, p->unitTitle);
        }
        if (engine::Button* select = card->select.get()) {
            select->onClick.RemoveAll();
            engine::Ref<HeroSelection> self(this);
            select->onClick.Add([self, hero] {
                if (HeroSelection* s = self.get()) s->ChooseHero(hero);
            });
        }
        Show(card->Lock.get(), IsLocked(hero));
        SetText(card->lockCaption, std::to_string(meleeHeroUnlockLevel) + " wins to unlock");
    }
    ChooseHero(GameController::PlayerHeroIndex());
}

void HeroSelection::ChooseHero(int i) {
    if (CombatProfile* p = ProfileAt(i)) {
        SetFill(statDPS, StatFill(DamagePerSecond(*p), statDPS_range));
        SetFill(statRange, StatFill(p->baseAttackRange, statRange_range));
        SetFill(statHealth, StatFill(p->baseHP, statHealth_Range));
        SetFill(statSpeed, StatFill(p->baseMoveSpeed, statSpeed_range));
        SetPicture(MainDisplay, p->FullBody);
        SetText(Title, p->unitTitle);
        SetText(Intro, p->unitInfo);
    }
    for (size_t k = 0; k < selectionButtons.size(); ++k)
        if (HeroSelectionButton* card = selectionButtons[k].get()) {
            bool chosen = static_cast<int>(k) == i;
            float scale = chosen ? 1.2f : 1.0f;
            card->transform().SetLocalScale({scale, scale, scale});
            Show(card->SelectedHighlight.get(), chosen);
        }
    int level = platform::MainGameLevelIndex();
    bool locked = level < meleeHeroUnlockLevel;
    if (i == kLockedHero)
        engine::Log::Info("Current level = " + std::to_string(level) +
                          " and unlocklevel = " + std::to_string(meleeHeroUnlockLevel) + " so hero is " +
                          (locked ? "locked" : "unlocked"));
    bool blocked = i == kLockedHero && locked;
    if (engine::Button* play = playbutton.get()) play->interactable = !blocked && !started_;
    // The tutorial levels count as no wins: the player reads "Win 0/15", not a negative count.
    SetText(HeroUnlock, blocked ? "Win " + std::to_string(std::max(level, 0)) + "/" +
                                      std::to_string(meleeHeroUnlockLevel) + " matches to unlock"
                                : std::string());
    GameController::SetLastSelectedHeroIndex(i);
    chosen_ = i;
}

void HeroSelection::EnsureProperLoadoutGeneration() {
    GameController* gc = GameController::Instance();
    if (!gc) return;
    int level = platform::MainGameLevelIndex();
    MatchSize = LineUp::MatchSize(level);
    gc->MatchSpawnData = LineUp::Decide(gc->MatchSpawnData, level, static_cast<int>(gc->matchUps.size()),
                                        static_cast<HeroID>(GameController::PlayerHeroIndex()));
}

void HeroSelection::OnPlay() {
    // One press starts one match: a second tap while the players join would spawn every hero again.
    if (started_) return;
    started_ = true;
    if (engine::Button* play = playbutton.get()) play->interactable = false;
    StartRoutine(MatchStart());
}

engine::Routine HeroSelection::MatchStart() {
    EnsureProperLoadoutGeneration();
    if (GameController* gc = GameController::Instance()) gc->HeroSpawning();
    FillMatchmaking();
    for (size_t n = 1; n < joinperiodically.size(); ++n) {
        engine::Ref<HeroSelection> self(this);
        float delay = engine::Random::Range(0.0f, std::max(startdelay - 0.5f, 0.0f));
        ZELK::Centralizer::Add_DelayedAct(
            [self, n] {
                if (HeroSelection* s = self.get()) s->Join(n);
            },
            delay, false);
    }
    Show(matchmakingscreen.get(), true);
    co_await engine::Wait(startdelay);
    Show(matchmakingscreen.get(), false);
    GameStateManager::RequestSwitch(GameState::Game);
    gameObject().SetActive(false);
}

void HeroSelection::FillMatchmaking() {
    for (const auto& ref : matchpairs)
        if (MatchUpUnit* row = ref.get()) {
            Show(&row->gameObject(), false);
            Show(EntryOf(row->blue), false);
            Show(EntryOf(row->red), false);
        }
    joinperiodically.clear();
    numloaded = 0;
    GameController* gc = GameController::Instance();
    if (!gc) return;
    auto fill = [&](const std::vector<HeroID>& heroes, bool blueSide) {
        for (size_t k = 0; k < heroes.size() && k < matchpairs.size(); ++k) {
            MatchUpUnit* row = matchpairs[k].get();
            if (!row) continue;
            CombatProfile* p = gc->GetHeroProfile(heroes[k]);
            const engine::Ref<engine::Image>& image = blueSide ? row->blue : row->red;
            SetPicture(image, p ? (blueSide ? p->Blue : p->Red) : std::string());
            if (engine::GameObject* entry = EntryOf(image)) joinperiodically.emplace_back(entry);
            Show(&row->gameObject(), true);
            bool you = blueSide && k == 0;
            SetText(blueSide ? row->bluename : row->redname,
                    you ? std::string("you") : ZELK::GamerTagGenerator::GenerateGamerTag());
        }
    };
    fill(gc->MatchSpawnData.blues, true);
    fill(gc->MatchSpawnData.reds, false);
    if (!joinperiodically.empty()) Show(joinperiodically.front().get(), true);
    ++numloaded;
    SetText(LoadingText, LoadingLine(numloaded, static_cast<int>(joinperiodically.size())));
}

void HeroSelection::Join(size_t entry) {
    if (entry >= joinperiodically.size()) return;
    engine::GameObject* e = joinperiodically[entry].get();
    if (!e) return;
    e->SetActive(true);
    engine::Transform* up = e->transform().parent();
    up = up ? up->parent() : nullptr;
    if (up && up->childCount() > 1) up->GetChild(1)->gameObject().SetActive(true);
    ++numloaded;
    SetText(LoadingText, LoadingLine(numloaded, static_cast<int>(joinperiodically.size())));
}

// Play asked for without the play button (a headless level run, a test): the heroes still come.
void HeroSelection::OnGameStarted() {
    if (started_) return;
    started_ = true;
    EnsureProperLoadoutGeneration();
    if (GameController* gc = GameController::Instance()) gc->HeroSpawning();
    Close();
}

void HeroSelection::Close() {
    Show(matchmakingscreen.get(), false);
    gameObject().SetActive(false);
}
