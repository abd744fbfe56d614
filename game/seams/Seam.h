#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"

// Where the battle meets a piece of the match that is built elsewhere (level screens, heads-up display,
// player control): the implementing component registers itself here, the battle asks for it and does
// without it when there is none.
template <class I>
class Seam {
public:
    static void Set(engine::Component* implementer) { slot() = engine::Ref<engine::Component>(implementer); }
    static I* Get() { return dynamic_cast<I*>(slot().get()); }

private:
    static engine::Ref<engine::Component>& slot() {
        static engine::Ref<engine::Component> s;
        return s;
    }
};

// The implementer of I among the components of a referenced object, or nullptr.
template <class I>
I* As(const engine::Ref<engine::Component>& ref) {
    return dynamic_cast<I*>(ref.get());
}
