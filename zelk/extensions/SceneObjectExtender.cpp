#include "zelk/extensions/SceneObjectExtender.h"

#include "engine/core/Layers.h"
#include "engine/core/Log.h"

namespace ZELK {

void SceneObjectExtender::SetLayer(engine::GameObject& go, const std::string& layerName,
                                   bool includeChildren) {
    int layer = engine::Layers::NameToLayer(layerName);
    if (layer < 0) {
        engine::Log::Error("SetLayer: there is no layer named \"" + layerName + "\" (object '" + go.name +
                           "')");
        return;
    }
    SetLayer(go, layer, includeChildren);
}

void SceneObjectExtender::SetLayer(engine::GameObject& go, int layer, bool includeChildren) {
    go.layer = layer;
    if (!includeChildren) return;
    for (engine::Transform* child : go.transform().children()) SetLayer(child->gameObject(), layer, true);
}

}  // namespace ZELK
