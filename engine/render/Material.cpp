#include "engine/render/Material.h"

#include <algorithm>

#include "engine/core/Application.h"
#include "engine/core/AssetStore.h"
#include "engine/core/Fields.h"
#include "engine/render/PictureCache.h"
#include "engine/render/Texture2D.h"

namespace engine {

ENGINE_ASSET(Material);

namespace {
const std::string kColor = "_Color";
const std::string kEmission = "_EmissionColor";
const std::string kMainTex = "_MainTex";
}  // namespace

Material* Material::Create(const std::string& name) {
    return Application::Current().assets().Create<Material>(name);
}

std::unique_ptr<Material> Material::Clone() const {
    auto m = std::make_unique<Material>();
    m->name = name;
    m->CopyPropertiesFromMaterial(*this);
    return m;
}

void Material::CopyPropertiesFromMaterial(const Material& other) {
    color = other.color;
    emissionColor = other.emissionColor;
    mainTexture = other.mainTexture;
    renderMode = other.renderMode;
    lit = other.lit;
    colors_ = other.colors_;
    floats_ = other.floats_;
    textures_ = other.textures_;
}

void Material::SetColor(const std::string& property, Color value) {
    if (property == kColor)
        color = value;
    else if (property == kEmission)
        emissionColor = value;
    else
        colors_[property] = value;
}

Color Material::GetColor(const std::string& property) const {
    if (property == kColor) return color;
    if (property == kEmission) return emissionColor;
    auto it = colors_.find(property);
    return it == colors_.end() ? Color::black() : it->second;
}

void Material::SetFloat(const std::string& property, float value) {
    for (MaterialFloat& f : floats_)
        if (f.name == property) {
            f.value = value;
            return;
        }
    floats_.push_back({property, value});
}

float Material::GetFloat(const std::string& property) const {
    for (const MaterialFloat& f : floats_)
        if (f.name == property) return f.value;
    return 0.0f;
}

bool Material::HasProperty(const std::string& property) const {
    return property == kColor || property == kEmission || property == kMainTex || colors_.count(property) ||
           textures_.count(property) ||
           std::any_of(floats_.begin(), floats_.end(),
                       [&](const MaterialFloat& f) { return f.name == property; });
}

void Material::SetTexture(const std::string& property, std::shared_ptr<Texture2D> texture) {
    textures_[property] = std::move(texture);
}

std::shared_ptr<Texture2D> Material::GetTexture(const std::string& property) const {
    auto it = textures_.find(property);
    if (it != textures_.end()) return it->second;
    if (property == kMainTex && !mainTexture.empty()) return PictureCache::Get(mainTexture);
    return nullptr;
}

std::shared_ptr<const Texture2D> Material::ResolvedTexture() const { return GetTexture(kMainTex); }

}  // namespace engine
