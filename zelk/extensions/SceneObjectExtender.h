#pragma once
#include <string>

#include "engine/core/GameObject.h"

namespace ZELK {

class SceneObjectExtender {
public:
    // Gives the object (and with includeChildren its whole subtree, active or not) the named layer.
    static void SetLayer(engine::GameObject& go, const std::string& layerName, bool includeChildren);
    static void SetLayer(engine::GameObject& go, int layer, bool includeChildren);

    template <class List>
    static void ActivateAll(const List& objects) {
        for (const auto& go : objects)
            if (go) go->SetActive(true);
    }
    template <class List>
    static void DeactivateAll(const List& objects) {
        for (const auto& go : objects)
            if (go) go->SetActive(false);
    }
};

}  // namespace ZELK
