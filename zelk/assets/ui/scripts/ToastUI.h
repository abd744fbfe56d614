#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {
class Text;
}

namespace ZELK {

// A one-line message that types itself out and hides itself `delay` seconds after the last character.
// One per scene that uses toasts, set when it wakes. Typing and the delayed hide run on scaled game
// time and are owned by this component, so they end with it; a second toast does not stop the first
// one's typing, and the first one's hide hides the label and stops every typing.
class ToastUI : public engine::Component {
public:
    static ToastUI* Instance();

    engine::Color defaultColor = engine::Color::white();
    engine::Ref<engine::Text> tmpro;
    float characterPerSecond = 100;  // [characters / s, > 0] typing speed
    float delay = 3;                 // [s] the full message stays this long after typing ends
    std::vector<char16_t> c1;        // scratch: the visible part
    std::vector<char16_t> c2;        // scratch: the hidden part

    template <class V>
    void Fields(V& v) {
        v("defaultColor", defaultColor);
        v("tmpro", tmpro);
        v("characterPerSecond", characterPerSecond);
        v("delay", delay);
    }

    // Without a toast in the scene these log "No toast UI created" and do nothing.
    static void Load(const std::string& newText, engine::Color color);
    static void Load(const std::string& newText);
    void Unload();

    void Awake() override;

private:
    void Show(const std::string& newText, engine::Color color);
    engine::Routine Typing(std::string text);
};

}  // namespace ZELK
