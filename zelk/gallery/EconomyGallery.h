#pragma once
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

namespace ZELK {

class TimedItem;

// The toolkit's economy side by side, for a person to try: coins spent and earned through buttons
// (their balance shown by a CurrencyTracker in the scene), a timed chest counting down that pays part
// of its reward when claimed early, and the level catalogue of the scene's BuildSceneOrganizer with
// the objective of each level.
class EconomyGallery : public engine::Component {
public:
    engine::Ref<engine::Button> spendButton;
    engine::Ref<engine::Button> earnButton;
    engine::Ref<engine::Button> claimButton;
    engine::Ref<engine::Text> statusText;
    engine::Ref<engine::Text> chestText;
    engine::Ref<engine::Text> catalogueText;
    double spendAmount = 30;   // [coins, >= 0] per press of spendButton
    double earnAmount = 50;    // [coins, >= 0] per press of earnButton
    double chestReward = 100;  // [coins, >= 0] for a claim after the whole period
    std::string chestKey = "GALLERY_CHEST";
    float chestPeriod = 90;  // [s, > 0]

    template <class V>
    void Fields(V& v) {
        v("spendButton", spendButton);
        v("earnButton", earnButton);
        v("claimButton", claimButton);
        v("statusText", statusText);
        v("chestText", chestText);
        v("catalogueText", catalogueText);
        v("spendAmount", spendAmount);
        v("earnAmount", earnAmount);
        v("chestReward", chestReward);
        v("chestKey", chestKey);
        v("chestPeriod", chestPeriod);
    }

    EconomyGallery();
    ~EconomyGallery() override;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    void Spend();
    void Earn();
    void Claim();

private:
    void ShowStatus(const std::string& text);
    void ShowChest();
    void ShowCatalogue();

    std::unique_ptr<TimedItem> chest_;
    engine::Event<>::Token spendToken_ = 0;
    engine::Event<>::Token earnToken_ = 0;
    engine::Event<>::Token claimToken_ = 0;
    std::size_t shownLevels_ = static_cast<std::size_t>(-1);
};

}  // namespace ZELK
