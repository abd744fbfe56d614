#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"

namespace engine {
class Material;
}

namespace ZELK {

// The brush and the paint of one painted texture. The paint lives in the blue channel of a working
// copy of the material's paint texture (0 unpainted, 1 fully painted); its red channel marks the target
// area. A dab touches only the pixels under the brush, and Apply uploads only the rectangle they span.
class TexPaint {
public:
    virtual ~TexPaint() = default;

    float brushPressure = 10;                  // [paint/s] added at a pixel, up to the brush profile
    float brushCoreRadius_PixPercentage = 10;  // [% of the texture side, 0..25]
    float softeningExtentionRatio = 1;         // [0..1] share of the radius that is soft edge
    std::string paintTexName = "_PaintTex";    // the material texture that is painted

    template <class V>
    void Fields(V& v) {
        v("brushPressure", brushPressure);
        v("brushCoreRadius_PixPercentage", brushCoreRadius_PixPercentage);
        v("softeningExtentionRatio", softeningExtentionRatio);
        v("paintTexName", paintTexName);
    }

    float pixO = 0;      // [pixels] outer brush radius: paint falls to 0 there
    float pixI = 0;      // [pixels] inner radius: full strength within
    std::int32_t N = 0;  // side of the square paint texture [pixels]; 0 until Init succeeds
    std::shared_ptr<engine::Texture2D> paintData;  // the working texture the material shows
    std::vector<engine::Color> colors;             // the working pixels, row by row
    std::vector<float> paintedNess;                // paint per pixel, 0..1
    std::int32_t paintMatIndex = 0;

    // Gives the renderer its own copy of the material ("MatToPaint") showing a fresh working texture.
    // False, with an error line naming the renderer, when there is nothing square to paint.
    bool Init(engine::Renderer& renderer, int materialIndex);
    engine::Material* mat() const;

    // One dab at texture coordinates (below 1): adds paint over the last frame's time. `good` and `bad`
    // get the paint added inside and outside the valid pixels. True when any paint was added.
    virtual bool Paint(engine::Vector2 texCoord, const std::vector<bool>& validPix, float& goodProgress,
                       float& badProgress);
    // Copies the pixels changed since the last Apply into the texture and marks that rectangle for upload.
    void Apply();

    // The rectangle the dabs since the last Apply have touched (empty when none).
    engine::Texture2D::Region pendingRegion() const;

private:
    void Touch(int row, int column);
    void ApplyAll();

    engine::Ref<engine::Renderer> renderer_;
    int dirtyMinX_ = 0, dirtyMinY_ = 0, dirtyMaxX_ = -1, dirtyMaxY_ = -1;
};

}  // namespace ZELK
