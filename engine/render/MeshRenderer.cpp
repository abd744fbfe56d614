#include "engine/render/MeshRenderer.h"

#include "engine/core/Fields.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderItems.h"

namespace engine {

ENGINE_COMPONENT(MeshRenderer);

void MeshRenderer::CollectDrawItems(std::vector<internal::DrawItem>& out) const {
    internal::DrawItem item = internal::ItemFromMaterial(DrawMaterial());
    item.mesh = mesh;
    item.customMesh = shown_.get();
    item.model = internal::ToGlm(transform().localToWorldMatrix());
    item.castShadows = castShadows;
    item.receiveShadows = receiveShadows;
    out.push_back(item);
}

}  // namespace engine
