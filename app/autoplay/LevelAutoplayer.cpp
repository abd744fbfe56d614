#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>

#include "app/autoplay/Autoplayer.h"
#include "app/autoplay/ScreenTapper.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/RectTransform.h"
#include "game/GameController.h"
#include "game/TeamController.h"
#include "game/UpgradePanelManager.h"
#include "game/UpgradeUIItem.h"
#include "game/core/Platform.h"
#include "game/units/CombatProfile.h"
#include "game/units/controllers/HealthController.h"
#include "game/units/controllers/HeroController.h"
#include "game/units/controllers/PlayerHeroInput.h"
#include "game/units/controllers/UnitController.h"
#include "game/units/stances/basic/AutoAttack.h"
#include "zelk/gameplay/state_management/GameStateManager.h"

namespace {

// An average player of the build's levels. It reads the battle as a player reads the screen and steers
// with drags: it walks behind its front minions, stops to let the hero fight, backs off at low health and
// keeps out of enemy towers' reach unless its own minions are there to take the shots.
class LevelAutoplayer : public Autoplayer {
public:
    static constexpr float kDecisionInterval = 0.3f;  // [s] of game time between looks at the battle
    static constexpr float kRetreatBelow = 0.35f;     // health fraction that sends the hero home
    static constexpr float kBraveAgainAbove = 0.8f;   // health fraction that sends it back to the lane
    static constexpr float kDiveAbove = 0.7f;         // health fraction that takes on an enemy structure
    static constexpr int kLeadByLevels = 3;           // levels above every enemy hero that lead the push
    static constexpr float kStickTravel = 140.0f;     // [px] of a 1080-wide screen, from the press point
    static constexpr float kArrived = 1.2f;           // [m] close enough: lift the finger
    static constexpr float kBehindFront = 3.0f;       // [m] the hero keeps behind its front minion
    static constexpr float kTowerMargin = 2.5f;       // [m] beyond an enemy structure's reach
    static constexpr float kReadCards = 0.8f;         // [s] of real time before a card is tapped
    static constexpr int kRestFrames = 3;             // frames a landed finger rests before it moves

    engine::PointerSample NextSample() override {
        if (auto tap = screens_.NextSample()) {
            held_ = false;
            order_ = {};
            return *tap;
        }
        if (auto tap = CardTap()) return *tap;
        float now = engine::Time::time();
        if (now - lastDecision_ >= kDecisionInterval || now < lastDecision_) {
            lastDecision_ = now;
            Decide();
        }
        return Pointer();
    }

private:
    struct Order {
        bool move = false;
        engine::Vector3 to;
    };

    // A player reads the cards for a moment, then taps one: a press on the card and a release on it.
    std::optional<engine::PointerSample> CardTap() {
        UpgradePanelManager* panel = UpgradePanelManager::Instance();
        if (!panel || !panel->IsOpen()) {
            cardSeenAt_ = -1.0f;
            return std::nullopt;
        }
        float now = engine::Time::realtimeSinceStartup();
        if (cardSeenAt_ < 0.0f) cardSeenAt_ = now;
        held_ = false;
        order_ = {};
        engine::RectTransform* card = ChosenCard(*panel);
        engine::Rect r;
        if (!card || !card->TryGetScreenRect(r) || now - cardSeenAt_ < kReadCards)
            return engine::PointerSample{};
        engine::Vector2 centre = r.center();
        bool press = !tapping_;
        tapping_ = press;
        return engine::PointerSample{centre, press};
    }

    // Damage and attack speed first, then the abilities, health last; the first card of the best kind.
    static engine::RectTransform* ChosenCard(UpgradePanelManager& panel) {
        static const UpgradeType preference[] = {
            UpgradeType::Damage,    UpgradeType::AttackSpeed,    UpgradeType::FireBall,
            UpgradeType::LifeSteal, UpgradeType::ChainLightning, UpgradeType::Shield,
            UpgradeType::FrostSlow, UpgradeType::MovementSpeed,  UpgradeType::Health};
        for (UpgradeType want : preference)
            for (const auto& ref : panel.upgradeUIItems)
                if (UpgradeUIItem* item = ref.get();
                    item && item->isActiveAndEnabled() && item->udata.type == want)
                    return item->GetComponent<engine::RectTransform>();
        return nullptr;
    }

    void Decide() {
        order_ = {};
        if (ZELK::GameStateManager::State() != ZELK::GameState::Game) return;
        PlayerHeroInput* input = PlayerHeroInput::Instance();
        UnitController* hero = input ? input->unit.get() : nullptr;
        TeamController* team = hero ? hero->TeamCon() : nullptr;
        if (!hero || !hero->isAlive || !team) return;
        engine::Vector3 at = hero->transform().position();
        engine::Vector3 lane = team->nexusToNexusRay.direction;
        if (lane.magnitude() < 0.5f) lane = engine::Vector3::forward();

        float health = hero->healthCon ? hero->healthCon->HPRatio() : 1.0f;
        if (health < kRetreatBelow) retreating_ = true;
        if (health > kBraveAgainAbove) retreating_ = false;
        if (!retreating_ && EnemyInReach(*hero, *team, at)) return;  // stand and let the hero fight
        engine::Vector3 goal = retreating_             ? Shelter(*team, at, lane)
                               : Leading(*hero, *team) ? Siege(*hero, *team, at, lane)
                                                       : FrontLine(*hero, *team, at, lane);
        goal = OutOfTowerReach(*hero, *team, goal, lane);
        if (engine::Vector3::Distance(Flat(at), Flat(goal)) > kArrived) order_ = {true, goal};
    }

    // A hero well above every enemy hero, and healthy, leads the push instead of waiting for its minions.
    static bool Leading(UnitController& hero, TeamController& team) {
        if (!hero.heroCon || (hero.healthCon && hero.healthCon->HPRatio() < kDiveAbove)) return false;
        int strongest = 0;
        for (UnitController* e : team.GetEnemies())
            if (e->isHero() && e->heroCon) strongest = std::max(strongest, e->heroCon->_level);
        return hero.heroCon->_level >= strongest + kLeadByLevels;
    }

    // Within attack range of the enemy structure nearest down the lane.
    static engine::Vector3 Siege(UnitController& hero, TeamController& team, engine::Vector3 at,
                                 engine::Vector3 lane) {
        UnitController* nearest = nullptr;
        float best = 0.0f;
        for (UnitController* e : team.GetEnemies()) {
            if (!e->isAlive || !e->isStructure) continue;
            float d = engine::Vector3::Distance(at, e->transform().position());
            if (!nearest || d < best) nearest = e, best = d;
        }
        if (!nearest) return at + lane * 5.0f;
        float range = hero.combatProfile ? hero.combatProfile->baseAttackRange : 2.0f;
        return nearest->transform().position() - lane * (range * 0.8f + nearest->unitSize());
    }

    // An enemy that is no structure within the hero's attack range.
    static bool EnemyInReach(UnitController& hero, TeamController& team, engine::Vector3 at) {
        float range = hero.combatProfile ? hero.combatProfile->baseAttackRange : 2.0f;
        for (UnitController* e : team.GetEnemies())
            if (e->isAlive && !e->isStructure &&
                engine::Vector3::Distance(at, e->transform().position()) - e->unitSize() < range)
                return true;
        return false;
    }

    static engine::Vector3 Flat(engine::Vector3 v) { return {v.x, 0.0f, v.z}; }
    static float Along(engine::Vector3 p, engine::Vector3 lane) { return engine::Vector3::Dot(p, lane); }

    engine::Vector3 Shelter(TeamController& team, engine::Vector3 at, engine::Vector3 lane) const {
        UnitController* home = team.GetClosestFriendlyStructure(at);
        if (!home) return at - lane * 10.0f;
        return home->transform().position() - lane * 3.0f;
    }

    // Behind the friendly minion furthest down the lane; with none out, towards the nearest enemy that is
    // not a structure, else next to the own front structure.
    engine::Vector3 FrontLine(UnitController& hero, TeamController& team, engine::Vector3 at,
                              engine::Vector3 lane) const {
        UnitController* front = nullptr;
        for (const auto& r : team.units) {
            UnitController* u = r.get();
            if (!u || !u->isAlive || u->isStructure || u == &hero) continue;
            if (!front || Along(u->transform().position(), lane) > Along(front->transform().position(), lane))
                front = u;
        }
        if (front) return front->transform().position() - lane * kBehindFront;
        UnitController* nearest = nullptr;
        float best = 0.0f;
        for (UnitController* e : team.GetEnemies()) {
            if (!e->isAlive || e->isStructure) continue;
            float d = engine::Vector3::Distance(at, e->transform().position());
            if (!nearest || d < best) nearest = e, best = d;
        }
        if (nearest) {
            float range = hero.combatProfile ? hero.combatProfile->baseAttackRange : 2.0f;
            engine::Vector3 away = Flat(at - nearest->transform().position());
            float m = away.magnitude();
            return nearest->transform().position() + (m > 0.01f ? away / m : -lane) * (range * 0.7f);
        }
        UnitController* home = team.GetClosestFriendlyStructure(at + lane * 100.0f);
        return home ? home->transform().position() + lane * 3.0f : at;
    }

    // An enemy structure shoots whoever comes close. The hero goes in while the structure shoots at
    // someone else, with two friendly minions beside it to draw its fire, or while it is healthy enough to
    // take a few shots; otherwise it stops short of the structure's reach.
    engine::Vector3 OutOfTowerReach(UnitController& hero, TeamController& team, engine::Vector3 goal,
                                    engine::Vector3 lane) const {
        float health = hero.healthCon ? hero.healthCon->HPRatio() : 1.0f;
        for (UnitController* e : team.GetEnemies()) {
            if (!e->isAlive || !e->isStructure) continue;
            engine::Vector3 p = e->transform().position();
            float reach =
                (e->combatProfile ? e->combatProfile->baseAttackRange : 8.0f) + e->unitSize() + kTowerMargin;
            if (engine::Vector3::Distance(Flat(goal), Flat(p)) >= reach) continue;
            AutoAttack* gun = e->GetStanceOfType<AutoAttack>();
            UnitController* aim = gun ? gun->activeTarget() : nullptr;
            if (health >= kDiveAbove) continue;
            if (aim != &hero) {
                if (aim && aim->isAlive) continue;
                int shields = 0;
                for (const auto& r : team.units)
                    if (UnitController* u = r.get();
                        u && u->isAlive && !u->isStructure && u != &hero &&
                        engine::Vector3::Distance(u->transform().position(), p) < reach)
                        ++shields;
                if (shields >= 2) continue;
            }
            float back = Along(goal, lane) - (Along(p, lane) - reach);
            if (back > 0.0f) goal = goal - lane * back;
        }
        return goal;
    }

    // A drag from a fixed press point, as far as the stick reaches, towards the order's point as the
    // camera shows it; no order lifts the finger.
    engine::PointerSample Pointer() {
        int w = engine::Screen::width(), h = engine::Screen::height();
        engine::Vector2 press(w * 0.7f, h * 0.22f);  // where a right thumb rests
        PlayerHeroInput* input = PlayerHeroInput::Instance();
        UnitController* hero = input ? input->unit.get() : nullptr;
        if (!order_.move || !hero) {
            held_ = false;
            return {press, false};
        }
        engine::Vector3 world = Flat(order_.to - hero->transform().position());
        engine::Vector3 f = Flat(platform::MainCameraForward());
        float fm = f.magnitude();
        f = fm > 1e-5f ? f / fm : engine::Vector3::forward();
        engine::Vector3 right(f.z, 0.0f, -f.x);
        engine::Vector2 screen(engine::Vector3::Dot(world, right), engine::Vector3::Dot(world, f));
        float sm = screen.magnitude();
        if (sm < 1e-5f) return {press, false};
        float travel = kStickTravel * static_cast<float>(w) / 1080.0f;
        // A finger lands and rests a moment before it moves: the physics step that samples drags must see
        // the press point, or the drag starts where the finger already is and never moves from there.
        if (!held_) {
            held_ = true;
            pressFrames_ = 0;
        }
        if (++pressFrames_ <= kRestFrames) return {press, true};
        return {press + screen / sm * travel, true};
    }

    ScreenTapper screens_;
    Order order_;
    bool retreating_ = false;
    bool held_ = false;
    int pressFrames_ = 0;
    bool tapping_ = false;
    float lastDecision_ = -1.0f;
    float cardSeenAt_ = -1.0f;
};

const bool registered =
    Autoplayer::Register("", [] { return std::unique_ptr<Autoplayer>(std::make_unique<LevelAutoplayer>()); });

}  // namespace
