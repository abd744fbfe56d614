#pragma once
#include <vector>

#include "engine/core/Asset.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "game/HeroID.h"
#include "game/UpgradeTrack.h"

class IShield;
class ILightning;
class UnitController;
class UnitVisualController;

// Turns a unit into a hero. The battle uses the parts below; experience, level-ups and upgrades belong
// to hero progression, which fills in the rest of this class.
class HeroController : public engine::Component {
public:
    static constexpr int xpPerLevel = 5;

    engine::Event<HeroController*> onRespawn;
    engine::Event<int> onXPgained;
    std::vector<engine::PrefabRef> visualObjects;  // one look per hero: Robin, Merlin, Arthur
    engine::Ref<UnitController> unit;
    int _level = 1;
    int _spareExperience = 0;
    engine::Ref<engine::Component> lightningcontroller;  // implements ILightning
    engine::Ref<engine::Component> shieldController;     // implements IShield
    engine::Ref<engine::GameObject> LifeStHeal;
    std::vector<UpgradeTrack> upgradeTracks;

    template <class V>
    void Fields(V& v) {
        v("visualObjects", visualObjects);
        v("lightningcontroller", lightningcontroller);
        v("shieldController", shieldController);
        v("LifeStHeal", LifeStHeal);
    }

    // Dresses the hero in its look and makes its upgrade tracks; returns the look's visuals.
    UnitVisualController* PreLoad(UnitController& owner, HeroID heroID);
    // The hero's share of a bounty. Only the intake is worked out here (the player's hero takes the whole
    // amount, computer heroes the line-up's share); turning it into experience is hero progression's.
    void EarnCoins(int amount);
    int GetBountyForHeroDeath() const;
    const UpgradeTrack* GetTrackOfUpgrade(UpgradeType type) const;
    UpgradeTrack* GetTrackOfUpgrade(UpgradeType type);
    static float LifestealFractionAtLevel(int level);
    float LifestealFractionCurrent() const;
    void ReloadHero();

    IShield* Shield() const;
    ILightning* Lightning() const;
};
