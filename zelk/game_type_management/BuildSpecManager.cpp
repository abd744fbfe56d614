#include "zelk/game_type_management/BuildSpecManager.h"

#include "engine/core/Application.h"
#include "engine/core/Fields.h"
#include "engine/input/Input.h"
#include "zelk/extensions/DirectLog.h"

namespace ZELK {
namespace {

struct BuildSpecState {
    engine::Ref<BuildSpecManager> instance;
    bool uiDisabled = false;
};
BuildSpecState& State() {
    static BuildSpecState s;
    return s;
}

bool IsCreativeScreen() { return engine::Screen::width() == 1080 && engine::Screen::height() == 1350; }

void LogSwitch(BuildSpecManager::BuildType to) {
    DirectLog::Debug("Build type switched to " + engine::EnumName(to) + ", due to resolution", "FFFF00");
}

// The flag row of one build type.
struct Flags {
    bool isGameplay;
    bool isCreative;
    int initialCoinBonus;
    bool disableCoinReduction;
    bool allLevelUnlocked;
    bool enableABTestUI;
    bool enableUIToggle;
};

Flags FlagsOf(BuildSpecManager::BuildType t) {
    using BT = BuildSpecManager::BuildType;
    switch (t) {
        case BT::PRODUCTION:
            return {true, false, 0, false, false, false, false};
        case BT::QA:
            return {true, false, 5000, true, true, true, false};
        case BT::CREATIVE_0:
            return {false, true, 5000, true, true, false, true};
        case BT::CREATIVE_1:
            return {false, true, 5000, true, true, false, false};
    }
    return {true, false, 0, false, false, false, false};
}

constexpr Flags kNoManager = {true, false, 500, false, false, false, false};

Flags Current() {
    BuildSpecManager* m = State().instance.get();
    return m ? FlagsOf(m->buildType) : kNoManager;
}

}  // namespace

const bool BuildSpecManager::resetRegistered_ = [] {
    engine::Application::AddResetHook([] { State() = BuildSpecState{}; });
    return true;
}();

void BuildSpecManager::Awake() {
    if (State().instance) {
        // Out of play at once; freed at the end of the frame, since an object must not be freed inside its
        // own Awake.
        gameObject().SetActive(false);
        engine::Destroy(&gameObject());
        return;
    }
    State().instance = this;
    if (buildType == BuildType::PRODUCTION && IsCreativeScreen()) {
        buildType = BuildType::CREATIVE_0;
        LogSwitch(buildType);
    }
    if (static_cast<int>(buildType) >= 20 && !IsCreativeScreen()) {
        buildType = BuildType::PRODUCTION;
        LogSwitch(buildType);
    }
    transform().SetParent(nullptr, true);
    engine::DontDestroyOnLoad(&gameObject());
}

BuildSpecManager* BuildSpecManager::instance() { return State().instance.get(); }
bool BuildSpecManager::uiDisabled() { return State().uiDisabled; }
void BuildSpecManager::OnUIToggleButton() { State().uiDisabled = !State().uiDisabled; }

bool BuildSpecManager::isGameplay() { return Current().isGameplay; }
bool BuildSpecManager::isCreative() { return Current().isCreative; }
int BuildSpecManager::initialCoinBonus() { return Current().initialCoinBonus; }
bool BuildSpecManager::disableCoinReduction() { return Current().disableCoinReduction; }
bool BuildSpecManager::allLevelUnlocked() { return Current().allLevelUnlocked; }
bool BuildSpecManager::enableABTestUI() { return Current().enableABTestUI; }
bool BuildSpecManager::enableUIToggle() { return Current().enableUIToggle; }
bool BuildSpecManager::enableFPSReporter() { return true; }
bool BuildSpecManager::enablePlayerMovementInertia() { return false; }
bool BuildSpecManager::enableVariableProgress() { return false; }

}  // namespace ZELK

ENGINE_COMPONENT(ZELK::BuildSpecManager);
