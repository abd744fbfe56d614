#include "engine/render/Renderer.h"

#include "engine/render/RenderService.h"

namespace engine {

Renderer::Renderer() = default;
Renderer::~Renderer() = default;

Material* Renderer::material() {
    Material* shared = sharedMaterial.get();
    if (own_ && shared == own_.get()) return own_.get();
    std::unique_ptr<Material> copy = shared ? shared->Clone() : std::make_unique<Material>();
    copy->name = (shared ? shared->name : std::string("Default")) + " (Instance)";
    // The previous copy may still be named by other renderers; they fall back to the default once it goes.
    own_ = std::move(copy);
    sharedMaterial = own_.get();
    return own_.get();
}

const Material& Renderer::DrawMaterial() const {
    if (const Material* m = sharedMaterial.get()) return *m;
    return RenderService::Current().defaultMaterial();
}

void Renderer::OnEnable() { RenderService::Current().Register(this); }
void Renderer::OnDisable() { RenderService::Current().Unregister(this); }

}  // namespace engine
