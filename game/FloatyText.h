#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {
class Text;
}

// The label of a floating text, on the floating-text template; the template's own motion makes it rise
// and fade. The match controller takes copies from the pool and returns them.
class FloatyText : public engine::Component {
public:
    engine::Ref<engine::Text> text;

    template <class V>
    void Fields(V& v) {
        v("text", text);
    }

    void Load(const std::string& val, engine::Color c);
};
