#include "engine/render/SpriteRenderer.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Fields.h"
#include "engine/render/PictureCache.h"
#include "engine/render/RenderItems.h"
#include "engine/render/Texture2D.h"

namespace engine {

ENGINE_COMPONENT(SpriteRenderer);

void SpriteRenderer::CollectDrawItems(std::vector<internal::DrawItem>& out) const {
    const Material* own = sharedMaterial.get();
    internal::DrawItem item;
    item.mesh = MeshKind::Quad;
    item.model =
        glm::scale(internal::ToGlm(transform().localToWorldMatrix()), glm::vec3(size.x, size.y, 1.0f));
    Color tint = own ? color * own->color : color;
    item.color = {tint.r, tint.g, tint.b, tint.a};
    if (own) item.emission = {own->emissionColor.r, own->emissionColor.g, own->emissionColor.b};
    std::shared_ptr<Texture2D> picture = picture_ ? picture_ : PictureCache::Get(sprite);
    item.texture = picture.get();
    item.blend = own && own->renderMode == MaterialRenderMode::Additive ? internal::SurfaceBlend::Additive
                                                                        : internal::SurfaceBlend::Alpha;
    item.lit = false;
    item.castShadows = castShadows;
    item.receiveShadows = receiveShadows;
    out.push_back(item);
}

}  // namespace engine
