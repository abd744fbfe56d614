#include "engine/render/RenderItems.h"

#include "engine/render/Texture2D.h"

namespace engine::internal {

DrawItem ItemFromMaterial(const Material& m) {
    DrawItem item;
    item.color = ToGlm(m.color);
    item.emission = {m.emissionColor.r, m.emissionColor.g, m.emissionColor.b};
    item.texture = m.ResolvedTexture().get();
    switch (m.renderMode) {
        case MaterialRenderMode::Opaque:
            item.blend = SurfaceBlend::Opaque;
            break;
        case MaterialRenderMode::Transparent:
            item.blend = SurfaceBlend::Alpha;
            break;
        case MaterialRenderMode::Additive:
            item.blend = SurfaceBlend::Additive;
            break;
    }
    item.lit = m.lit;
    return item;
}

}  // namespace engine::internal
