#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Enum.h"

namespace ZELK {

// Switchable features for A/B tests; declared for the toolkit, read by nothing in the game.
enum class ABToggleType : int {
    ENERGY_SYSTEM = 0,
    STAR_SYSTEM = 1,
    INTERSTITIAL_AD = 10,
    ADS_ON_FIRST3 = 11,
    ADS_ON_FAIL = 12,
};

// Says which kind of build is running and turns it into feature flags. Lives in the first scene,
// survives scene loads, exists once. A 1080 × 1350 screen marks a creative build.
class BuildSpecManager : public engine::Component {
public:
    enum class BuildType : int {
        PRODUCTION = 0,
        QA = 10,
        CREATIVE_0 = 20,
        CREATIVE_1 = 21,
    };

    BuildType buildType = BuildType::PRODUCTION;
    std::string version;
    int build_production = 0;
    int build_qa = 0;
    int build_marketing = 0;

    template <class V>
    void Fields(V& v) {
        v("buildType", buildType);
        v("version", version);
        v("build_production", build_production);
        v("build_qa", build_qa);
        v("build_marketing", build_marketing);
    }

    void Awake() override;

    static BuildSpecManager* instance();
    static bool uiDisabled();
    // Flips uiDisabled; bound to an on-screen button.
    void OnUIToggleButton();

    // Flags; while no live manager exists they read the values of a plain gameplay build.
    static bool isGameplay();
    static bool isCreative();
    static int initialCoinBonus();
    static bool disableCoinReduction();
    static bool allLevelUnlocked();
    static bool enableABTestUI();
    static bool enableUIToggle();
    static bool enableFPSReporter();
    static bool enablePlayerMovementInertia();
    static bool enableVariableProgress();

private:
    static const bool resetRegistered_;
};

}  // namespace ZELK

ENGINE_ENUM(ZELK::BuildSpecManager::BuildType, {"PRODUCTION", ZELK::BuildSpecManager::BuildType::PRODUCTION},
            {"QA", ZELK::BuildSpecManager::BuildType::QA},
            {"CREATIVE_0", ZELK::BuildSpecManager::BuildType::CREATIVE_0},
            {"CREATIVE_1", ZELK::BuildSpecManager::BuildType::CREATIVE_1});
ENGINE_ENUM(ZELK::ABToggleType, {"ENERGY_SYSTEM", ZELK::ABToggleType::ENERGY_SYSTEM},
            {"STAR_SYSTEM", ZELK::ABToggleType::STAR_SYSTEM},
            {"INTERSTITIAL_AD", ZELK::ABToggleType::INTERSTITIAL_AD},
            {"ADS_ON_FIRST3", ZELK::ABToggleType::ADS_ON_FIRST3},
            {"ADS_ON_FAIL", ZELK::ABToggleType::ADS_ON_FAIL});
