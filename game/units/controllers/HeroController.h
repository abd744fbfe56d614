#pragma once
#include <utility>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "game/HeroID.h"
#include "game/UpgradeData.h"
#include "game/UpgradeTrack.h"
#include "zelk/gameplay/randomization/ChancedList.h"

namespace engine {
class ParticleSystem;
class Text;
}  // namespace engine

class Fireballs;
class LightningController;
class ShieldController;
class UnitController;
class UnitVisualController;

// Turns a unit into a hero: its look, experience and level, its share of bounties, one upgrade track per
// upgrade type and the abilities those tracks start. Lives on the hero's object for the whole match;
// level, experience and tracks survive death and respawn. Delays (the level-up steps) are delayed actions
// owned by this component, on scaled game time, so a pause holds them.
class HeroController : public engine::Component {
public:
    static constexpr int xpPerLevel = 5;  // experience each level of a dead hero adds to its bounty
    static constexpr int baseCost = 20;
    static constexpr float costPower = 1.4955f;

    engine::Event<UpgradeType> onHeroUpgraded;
    engine::Event<int> onLevelUp;  // 1 s after a level-up, with the new level
    engine::Event<HeroController*> onRespawn;
    std::vector<engine::PrefabRef> visualObjects;  // one look per hero: Robin, Merlin, Arthur
    engine::Ref<UnitController> unit;
    engine::PrefabRef FireballTemplate;
    engine::Event<int> onXPgained;
    // Experience held, experience needed for the next level, whether the bar jumps (true) or glides.
    engine::Event<int, int, bool> onXPStateChanged;
    engine::Ref<engine::Text> LevelText;
    engine::Ref<engine::ParticleSystem> LevelUp;
    int _level = 1;
    int _spareExperience = 0;
    engine::Ref<Fireballs> fireballcontroller;
    engine::Ref<LightningController> lightningcontroller;
    engine::Ref<ShieldController> shieldController;
    engine::Ref<engine::GameObject> LifeStHeal;
    std::vector<UpgradeTrack> upgradeTracks;

    // Bookkeeping for match summaries.
    int kills = 0;
    int deaths = 0;

    template <class V>
    void Fields(V& v) {
        v("visualObjects", visualObjects);
        v("FireballTemplate", FireballTemplate);
        v("LevelText", LevelText);
        v("LevelUp", LevelUp);
        v("lightningcontroller", lightningcontroller);
        v("shieldController", shieldController);
        v("LifeStHeal", LifeStHeal);
    }

    // Dresses the hero in its look and makes its upgrade tracks; returns the look's visuals. Once per hero.
    UnitVisualController* PreLoad(UnitController& owner, HeroID heroID);
    // The hero's share of a bounty: the player's hero takes it whole, computer heroes the line-up's share.
    void EarnCoins(int amount);
    float XPtoNextLevel() const { return 10.0f * static_cast<float>(_level) + 10.0f; }
    std::pair<float, float> LevelProgress() const {
        return {static_cast<float>(_spareExperience), XPtoNextLevel()};
    }
    int GetBountyForHeroDeath() const;
    static float LifestealFractionAtLevel(int level);
    float LifestealFractionCurrent() const;
    // Null before PreLoad.
    const UpgradeTrack* GetTrackOfUpgrade(UpgradeType type) const;
    UpgradeTrack* GetTrackOfUpgrade(UpgradeType type);
    std::vector<UpgradeTrack> UpgradeableTracks() const;
    // Every catalogue entry in order, with chance 1 while its track can still be raised, else 0.
    ZELK::ChancedList<UpgradeData> GetUpgradeList() const;
    void GetUpgraded(UpgradeType type);
    void ReloadHero();

private:
    void TakeInExperience(int amount);
    void OnLevelUpChooseUpgrade(int level);
    void ShowLevel();
    UnitVisualController* DressIn(HeroID heroID);
};
