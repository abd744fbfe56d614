#include "zelk/gameplay/manipulation/TexPaint.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/Material.h"

namespace ZELK {

namespace {
int EvenRound(float v) { return static_cast<int>(std::nearbyint(v)); }

std::uint8_t Byte(float v) { return static_cast<std::uint8_t>(engine::Mathf::Clamp01(v) * 255 + 0.5f); }

engine::Texture2D::Pixel ToPixel(const engine::Color& c) {
    return {Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a)};
}
}  // namespace

engine::Material* TexPaint::mat() const {
    engine::Renderer* r = renderer_.get();
    return r ? r->material() : nullptr;
}

bool TexPaint::Init(engine::Renderer& renderer, int materialIndex) {
    std::string who = "TexPaint on \"" + renderer.gameObject().name + "\": ";
    if (materialIndex != 0) {
        engine::Log::Error(who + "material slot " + std::to_string(materialIndex) +
                           " does not exist; a renderer has one material");
        return false;
    }
    paintMatIndex = materialIndex;
    renderer_ = &renderer;
    engine::Material* copy = renderer.material();
    copy->name = "MatToPaint";
    std::shared_ptr<engine::Texture2D> source = copy->GetTexture(paintTexName);
    if (!source || source->width() <= 0) {
        engine::Log::Error(who + "the material has no texture \"" + paintTexName + "\" to paint");
        return false;
    }
    if (source->width() != source->height()) {
        // Rows and columns share one side below, so a painted oblong would run off its rows.
        engine::Log::Error("Texture is not square");
        return false;
    }
    N = source->width();
    colors.resize(static_cast<std::size_t>(N) * N);
    const std::vector<engine::Texture2D::Pixel>& pixels = source->GetPixels();
    for (std::size_t i = 0; i < colors.size(); ++i)
        colors[i] = {pixels[i].r / 255.0f, pixels[i].g / 255.0f, 0, pixels[i].a / 255.0f};
    paintData = std::make_shared<engine::Texture2D>(N, N);
    paintData->name = "TexToPaint";
    paintedNess.assign(colors.size(), 0);
    copy->SetTexture(paintTexName, paintData);
    ApplyAll();
    pixO = brushCoreRadius_PixPercentage * (softeningExtentionRatio + 1) * 0.01f * N;
    pixI = brushCoreRadius_PixPercentage * (1 - softeningExtentionRatio) * 0.01f * N;
    return true;
}

bool TexPaint::Paint(engine::Vector2 texCoord, const std::vector<bool>& validPix, float& goodProgress,
                     float& badProgress) {
    goodProgress = 0;
    badProgress = 0;
    if (N <= 0) return false;
    int cx = EvenRound(texCoord.x * N), cy = EvenRound(texCoord.y * N);
    float outer2 = pixO * pixO, inner2 = pixI * pixI;
    float maxStep = engine::Time::deltaTime() * brushPressure;
    // Pixels beyond the outer radius never take paint, so only the brush's square is visited.
    int reach = static_cast<int>(std::ceil(pixO));
    int rowFrom = std::max(cy - reach, 0), rowTo = std::min(cy + reach, N - 1);
    int columnFrom = std::max(cx - reach, 0), columnTo = std::min(cx + reach, N - 1);
    bool added = false;
    for (int i = rowFrom; i <= rowTo; ++i) {
        for (int j = columnFrom; j <= columnTo; ++j) {
            float d2 = static_cast<float>((i - cy) * (i - cy) + (j - cx) * (j - cx));
            std::size_t index = static_cast<std::size_t>(i) * N + j;
            float m = paintedNess[index];
            if (d2 >= outer2 || m >= 1) continue;
            float r = d2 < inner2 ? 1 : 1 - (std::sqrt(d2) - pixI) / (pixO - pixI);
            if (r <= m) continue;
            float step = std::min(r - m, maxStep);
            if (step <= 0) continue;
            if (index < validPix.size() && validPix[index])
                goodProgress += step;
            else
                badProgress += step;
            m += step;
            paintedNess[index] = m;
            colors[index].b = m;
            Touch(i, j);
            added = true;
        }
    }
    return added;
}

void TexPaint::Touch(int row, int column) {
    if (dirtyMaxX_ < dirtyMinX_) {
        dirtyMinX_ = dirtyMaxX_ = column;
        dirtyMinY_ = dirtyMaxY_ = row;
        return;
    }
    dirtyMinX_ = std::min(dirtyMinX_, column);
    dirtyMaxX_ = std::max(dirtyMaxX_, column);
    dirtyMinY_ = std::min(dirtyMinY_, row);
    dirtyMaxY_ = std::max(dirtyMaxY_, row);
}

engine::Texture2D::Region TexPaint::pendingRegion() const {
    if (dirtyMaxX_ < dirtyMinX_) return {};
    return {dirtyMinX_, dirtyMinY_, dirtyMaxX_ - dirtyMinX_ + 1, dirtyMaxY_ - dirtyMinY_ + 1};
}

void TexPaint::Apply() {
    engine::Texture2D::Region region = pendingRegion();
    if (!paintData || region.empty()) return;
    for (int y = region.y; y < region.y + region.height; ++y)
        for (int x = region.x; x < region.x + region.width; ++x)
            paintData->SetPixel(x, y, ToPixel(colors[static_cast<std::size_t>(y) * N + x]));
    paintData->Apply(region);
    dirtyMaxX_ = dirtyMinX_ - 1;
}

void TexPaint::ApplyAll() {
    std::vector<engine::Texture2D::Pixel> pixels(colors.size());
    for (std::size_t i = 0; i < colors.size(); ++i) pixels[i] = ToPixel(colors[i]);
    paintData->SetPixels(std::move(pixels));
    paintData->Apply();
    dirtyMaxX_ = dirtyMinX_ - 1;
}

}  // namespace ZELK
