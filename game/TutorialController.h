#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/ExecutionOrder.h"
#include "engine/core/Limit.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "game/TeamID.h"
#include "game/WaveSize.h"

namespace engine {
class Text;
}

class UnitController;

// The switches every level carries, and in tutorial levels the short scripted lesson.
class TutorialController : public engine::Component {
public:
    static constexpr int executionOrder = engine::ExecutionOrder::Tutorial;
    static TutorialController* Instance();

    engine::Ref<engine::Text> instruction;
    engine::Ref<engine::Text> XtraInstruction;  // may be none
    engine::Ref<engine::GameObject> EnemyHQcam;
    engine::Vector2 lerprate_pos_rot{10, 10};
    engine::Ref<engine::GameObject> DragTutorial;
    bool moved = false;
    bool dontSpawnCreepWaves = false;
    bool dontSpawnCreep = false;
    float creeptimeleft = 0.0f;
    bool spawnOnlyMelee = false;
    bool HeroNotSpawnable = false;
    bool NoHeroPortrait = false;
    bool onlyPlayerCanKill = false;
    bool dontGainXP = false;
    bool NoEnemyHQ = false;
    float HQHealthReductionPercentage = 0.0f;
    float TowerHealthReductionPercentage = 0.0f;
    bool skipTapToStart = false;
    bool FocusOnEnemyHQAtStart = false;
    bool disableRangeIndicator = false;
    bool IndicatorTurnsGreen = false;
    std::vector<WaveSize> bluWaves;
    std::vector<WaveSize> redWaves;
    std::vector<engine::Ref<engine::GameObject>> DisableOnDeath;
    int deathcount = 0;
    engine::Ref<UnitController> pointarget;
    engine::Ref<engine::GameObject> pointer;
    bool IsTutorial = false;

    template <class V>
    void Fields(V& v) {
        v("instruction", instruction);
        v("XtraInstruction", XtraInstruction);
        v("EnemyHQcam", EnemyHQcam);
        v("lerprate_pos_rot", lerprate_pos_rot);
        v("DragTutorial", DragTutorial);
        v("dontSpawnCreepWaves", dontSpawnCreepWaves);
        v("dontSpawnCreep", dontSpawnCreep);
        v("spawnOnlyMelee", spawnOnlyMelee);
        v("HeroNotSpawnable", HeroNotSpawnable);
        v("NoHeroPortrait", NoHeroPortrait);
        v("onlyPlayerCanKill", onlyPlayerCanKill);
        v("dontGainXP", dontGainXP);
        v("NoEnemyHQ", NoEnemyHQ);
        v("HQHealthReductionPercentage", HQHealthReductionPercentage);
        v("TowerHealthReductionPercentage", TowerHealthReductionPercentage);
        v("skipTapToStart", skipTapToStart);
        v("FocusOnEnemyHQAtStart", FocusOnEnemyHQAtStart);
        v("disableRangeIndicator", disableRangeIndicator);
        v("IndicatorTurnsGreen", IndicatorTurnsGreen);
        v("bluWaves", bluWaves, engine::Limit(0, 10000));
        v("redWaves", redWaves, engine::Limit(0, 10000));
        v("DisableOnDeath", DisableOnDeath);
        v("pointer", pointer);
        v("IsTutorial", IsTutorial);
    }

    static bool IsTutLevel();
    bool ShouldSpawnCreep() const { return !dontSpawnCreep; }
    bool ShouldSpawnCreepWaves(float nextwavetime);
    bool SpawnOnlyMeleeCreep() const { return spawnOnlyMelee; }
    bool SpawnHero() const { return !HeroNotSpawnable; }
    bool ShowHeroPortrait() const { return !NoHeroPortrait; }
    bool ShouldShowEnemyHQ() const { return FocusOnEnemyHQAtStart; }
    bool NonPlayersCanKill() const { return !onlyPlayerCanKill; }
    bool AllowUpgrade() const { return !dontGainXP; }
    bool SpawnEnemyHQ() const { return !NoEnemyHQ; }
    bool SkipOpening() const { return skipTapToStart; }
    bool ShowRangeIndicator() const { return !disableRangeIndicator; }
    bool ChangeIndicatorColor() const { return IndicatorTurnsGreen; }
    const std::vector<WaveSize>& SpawnOverridelist(TeamID id) const {
        return id == TeamID::BLUE ? bluWaves : redWaves;
    }

    void OnEnemyDeath(UnitController* deadunit);
    void controlpopup(bool show);
    void popup(const std::string& poptext);
    void PlayerMovementTriggered() { moved = true; }

    void Awake() override;
    void Start() override;

private:
    engine::Routine TutorialFlow();
    void StartFlow();
};
