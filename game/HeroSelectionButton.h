#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine

// One hero's card on the selection screen; the hero selection fills and wires it. Its index among the
// selection's buttons is the hero's index.
class HeroSelectionButton : public engine::Component {
public:
    engine::Ref<engine::GameObject> SelectedHighlight;  // shown on the chosen card
    engine::Ref<engine::Image> HeroImage;
    engine::Ref<engine::GameObject> Lock;  // shown over a locked hero
    engine::Ref<engine::Button> select;
    engine::Ref<engine::Text> heroName;     // optional: the hero's title
    engine::Ref<engine::Text> lockCaption;  // optional: how the lock opens

    template <class V>
    void Fields(V& v) {
        v("SelectedHighlight", SelectedHighlight);
        v("HeroImage", HeroImage);
        v("Lock", Lock);
        v("select", select);
        v("heroName", heroName);
        v("lockCaption", lockCaption);
    }
};
