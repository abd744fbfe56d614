#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/UpgradeData.h"
#include "game/UpgradeTrack.h"

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine

class HeroController;

// One upgrade card of the upgrade panel: the upgrade's icon, name, the level the hero reaches and what
// that level gives; tapping it takes the upgrade. A card can be tapped only kTapGuard seconds of real
// time after it is dealt, so that a touch meant for the joystick does not take it.
class UpgradeUIItem : public engine::Component {
public:
    static constexpr float kTapGuard = 0.4f;

    engine::Ref<engine::Text> Name;
    engine::Ref<engine::Text> Description;
    engine::Ref<engine::Text> levelText;
    engine::Ref<engine::GameObject> upgradeableIcon;
    engine::Ref<engine::Image> icon;
    engine::Ref<engine::Button> purchaseButton;
    engine::Ref<HeroController> hero;
    UpgradeData udata;
    UpgradeTrack utrack;

    template <class V>
    void Fields(V& v) {
        v("Name", Name);
        v("Description", Description);
        v("levelText", levelText);
        v("upgradeableIcon", upgradeableIcon);
        v("icon", icon);
        v("purchaseButton", purchaseButton);
    }

    void Load(HeroController& forHero, const UpgradeData& data);
    // What the next level of the card's upgrade gives the hero.
    static std::string DescriptionFor(const HeroController& hero, UpgradeType type, int currentLevel);

    void Update() override;

private:
    void Purchase();
    float dealtAt_ = 0.0f;
};
