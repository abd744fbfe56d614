#pragma once
#include <memory>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/core/Component.h"
#include "engine/render/Material.h"

namespace engine {

namespace internal {
struct DrawItem;
}

// Base of everything drawn in the world with a material.
class Renderer : public Component {
public:
    Renderer();
    ~Renderer() override;

    AssetRef<Material> sharedMaterial;  // none: plain white
    bool castShadows = true;
    bool receiveShadows = true;

    template <class V>
    void Fields(V& v) {
        v("sharedMaterial", sharedMaterial);
        v("castShadows", castShadows);
        v("receiveShadows", receiveShadows);
    }

    // This renderer's own copy of its material, made on first use; from then on it is also the
    // renderer's shared material, so changes to it show on this renderer alone.
    Material* material();
    void SetSharedMaterial(Material* m) { sharedMaterial = m; }

    void OnEnable() override;
    void OnDisable() override;

    // Appends what this renderer draws this frame.
    virtual void CollectDrawItems(std::vector<internal::DrawItem>& out) const = 0;

protected:
    // The material to draw with: the shared one, else the default.
    const Material& DrawMaterial() const;

private:
    friend class RenderService;
    // Where it stands in the service's list while enabled, so units going in and out of the pool are
    // listed and unlisted without a search; -1 when not listed.
    int listedAt_ = -1;

private:
    std::unique_ptr<Material> own_;
};

}  // namespace engine
