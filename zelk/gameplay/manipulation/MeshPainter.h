#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Layers.h"
#include "engine/core/Object.h"
#include "engine/physics/RaycastHit.h"
#include "engine/render/Renderer.h"
#include "zelk/gameplay/manipulation/TexPaint.h"

namespace ZELK {

// Paints a textured mesh where the action point meets it, while the press is held long enough and paint
// mode is on. It keeps running totals of the paint put inside the target area (the paint texture's red
// channel) and outside it, so coverage never needs a scan of the texture. The mesh's collider must give
// texture coordinates (a mesh collider with uvs).
class MeshPainter : public engine::Component {
public:
    engine::LayerMask rayLayerMask = engine::LayerMask::Everything;
    std::int32_t paintMatIndex = 0;
    engine::Ref<engine::Renderer> mrend;  // the painted mesh
    TexPaint texPaint;
    std::string maskTextureID = "_MainTex";  // material texture whose alpha marks where paint may go

    template <class V>
    void Fields(V& v) {
        v("rayLayerMask", rayLayerMask);
        v("paintMatIndex", paintMatIndex);
        v("mrend", mrend);
        v("texPaint", texPaint);
        v("maskTextureID", maskTextureID);
    }

    engine::Event<> onOutOfBoundHit;      // the brush touched the mesh where paint may not go
    engine::Event<> onReadyToPaint;       // Init finished
    engine::Event<float> onProgressMade;  // new coverage of the target area, 0..1
    // Paint added this frame as a share of the whole texture, and where.
    engine::Event<float, engine::RaycastHit> onTexPainted;
    // Every frame: whether the brush touched the mesh, and where (an empty hit when it did not).
    engine::Event<bool, engine::RaycastHit> onBrushActive;

    // Prepares the paint state from the renderer's material; runs onReadyToPaint when it succeeds.
    bool Init();
    void ActivatePaintMode(bool enable);
    bool paintMode() const { return paintMode_; }
    engine::Material* paintMaterial() const { return texPaint.mat(); }

    std::int32_t countMax_in = 0;   // pixels of the target area
    std::int32_t countMax_out = 0;  // pixels outside it
    float progT_in = 0;             // paint added inside the target area so far
    float progT_out = 0;            // and outside it
    float progress = 0;             // progT_in / countMax_in, 0..1
    float overcutRatio = 0;         // progT_out / countMax_out, 0..1

    const std::vector<bool>& paintableMask() const { return paintable_; }
    const std::vector<bool>& validMask() const { return valid_; }

    void Update() override;

private:
    void PaintAt(const engine::RaycastHit& hit);

    std::vector<bool> paintable_;
    std::vector<bool> valid_;
    engine::Vector2 offset_;
    float scaling_ = 1;
    float rotation_ = 0;
    bool paintMode_ = false;
    bool ready_ = false;
};

}  // namespace ZELK
