#include <memory>
#include <string>

#include "app/autoplay/Autoplayer.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Rect.h"
#include "engine/ui/RectTransform.h"

namespace {

// Taps the economy gallery's buttons in turn, a second or two apart, as a person trying it would:
// spend, earn, spend, claim the chest. It finds a button where the screen shows it.
class EconomyGalleryPlayer : public Autoplayer {
public:
    engine::PointerSample NextSample() override {
        ++frame_;
        for (const Tap& tap : kTaps) {
            if (frame_ == tap.frame || frame_ == tap.frame + 1) {
                if (frame_ == tap.frame) at_ = CentreOf(tap.button, at_);
                return {at_, frame_ == tap.frame};
            }
        }
        return {at_, false};
    }

private:
    struct Tap {
        int frame;  // pressed on this frame, released on the next
        const char* button;
    };
    static constexpr Tap kTaps[] = {{40, "Spend"}, {160, "Earn"}, {280, "Spend"}, {400, "Claim"}};

    static engine::Vector2 CentreOf(const std::string& name, engine::Vector2 otherwise) {
        engine::GameObject* go = engine::FindGameObject(name);
        auto* rect = go ? go->GetComponent<engine::RectTransform>() : nullptr;
        engine::Rect r;
        if (!rect || !rect->TryGetScreenRect(r)) return otherwise;
        return {r.x + r.width / 2, r.y + r.height / 2};
    }

    int frame_ = 0;
    engine::Vector2 at_;
};

const bool registered =
    Autoplayer::Register("gallery/economy", [] { return std::make_unique<EconomyGalleryPlayer>(); });

}  // namespace
