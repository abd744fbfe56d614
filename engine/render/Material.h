#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/core/Enum.h"
#include "engine/core/Math.h"

namespace engine {

class Texture2D;

enum class MaterialRenderMode { Opaque, Transparent, Additive };

// A named number a material carries for the code that reads it ("_Scaling", say).
struct MaterialFloat {
    std::string name;
    float value = 0;

    template <class V>
    void Fields(V& v) {
        v("name", name);
        v("value", value);
    }
};

// How a surface looks: colour, emission and an optional picture. A data asset ({"type": "Material"}),
// shared by every renderer that names it; Renderer::material() gives a renderer its own copy.
class Material : public Asset {
public:
    Color color = Color::white();
    Color emissionColor = Color::black();  // added to the lit colour; alpha is ignored
    std::string mainTexture;               // picture under assets/ (or a name given to PictureCache)
    MaterialRenderMode renderMode = MaterialRenderMode::Opaque;
    bool lit = true;  // false: shows its colour whatever the light

    template <class V>
    void Fields(V& v) {
        v("color", color);
        v("emissionColor", emissionColor);
        v("mainTexture", mainTexture);
        v("renderMode", renderMode);
        v("lit", lit);
        v("floats", floats_);
    }

    // A material made in code, owned by the running Application.
    static Material* Create(const std::string& name = "Material");
    // A copy with every property; the caller owns it.
    std::unique_ptr<Material> Clone() const;
    void CopyPropertiesFromMaterial(const Material& other);

    // Shader-style property names: "_Color" is color, "_EmissionColor" is emissionColor, "_MainTex" the
    // picture. Other names are kept, so code can store and read them back.
    void SetColor(const std::string& property, Color value);
    Color GetColor(const std::string& property) const;  // black when never set
    void SetFloat(const std::string& property, float value);
    float GetFloat(const std::string& property) const;  // 0 when never set
    bool HasProperty(const std::string& property) const;
    void SetTexture(const std::string& property, std::shared_ptr<Texture2D> texture);
    std::shared_ptr<Texture2D> GetTexture(const std::string& property) const;

    // The picture to draw with: one set in code, else mainTexture; null for none.
    std::shared_ptr<const Texture2D> ResolvedTexture() const;

private:
    std::map<std::string, Color> colors_;
    std::vector<MaterialFloat> floats_;  // few, so a list; data files set them as "floats"
    std::map<std::string, std::shared_ptr<Texture2D>> textures_;
};

}  // namespace engine

ENGINE_ENUM(engine::MaterialRenderMode, {"Opaque", engine::MaterialRenderMode::Opaque},
            {"Transparent", engine::MaterialRenderMode::Transparent},
            {"Additive", engine::MaterialRenderMode::Additive});
