#include "zelk/gameplay/manipulation/MeshPainter.h"

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "zelk/extensions/PixelExtender.h"
#include "zelk/extensions/VisualExtender.h"
#include "zelk/gameplay/camera/CamKeep.h"
#include "zelk/gameplay/input_recognition/TouchPointToActionPointConverter.h"

namespace ZELK {

namespace {
constexpr float kBrushReach = 100;  // [world units] of the brush ray
}  // namespace

bool MeshPainter::Init() {
    engine::Renderer* renderer = mrend.get();
    if (!renderer) {
        engine::Log::Error("MeshPainter on \"" + gameObject().name + "\": no renderer to paint (mrend)");
        return false;
    }
    texPaint.paintMatIndex = paintMatIndex;
    if (!texPaint.Init(*renderer, paintMatIndex)) return false;
    engine::Material* m = texPaint.mat();
    offset_ = {m->GetFloat("_AnchorX"), m->GetFloat("_AnchorY")};
    // A material that does not say its sub-image scale shows the whole texture; 0 would put every dab
    // on the texture's centre.
    scaling_ = m->HasProperty("_Scaling") ? m->GetFloat("_Scaling") : 1;
    rotation_ = m->GetFloat("_TexRot");
    std::shared_ptr<engine::Texture2D> mask = m->GetTexture(maskTextureID);
    if (mask) {
        paintable_.resize(mask->GetPixels().size());
        for (std::size_t i = 0; i < paintable_.size(); ++i) paintable_[i] = mask->GetPixels()[i].a >= 128;
    } else {
        engine::Log::Warning("MeshPainter on \"" + gameObject().name + "\": no mask texture \"" +
                             maskTextureID + "\"; paint may go anywhere");
        paintable_.assign(texPaint.colors.size(), true);
    }
    valid_ = PixelExtender::MapChannelActivity(texPaint.colors, TexChannel::R, 0.5f);
    countMax_in = PixelExtender::CountActivePixels(valid_);
    countMax_out = texPaint.N * texPaint.N - countMax_in;
    progT_in = progT_out = progress = overcutRatio = 0;
    ready_ = true;
    onReadyToPaint.Invoke();
    return true;
}

void MeshPainter::ActivatePaintMode(bool enable) {
    paintMode_ = enable;
    if (engine::Material* m = texPaint.mat()) m->SetFloat("_PaintMode", enable ? 1 : 0);
}

void MeshPainter::Update() {
    bool active = false;
    engine::RaycastHit hit;
    engine::Camera* cam = nullptr;
    if (TouchPointToActionPointConverter::isPressed && paintMode_ && ready_) cam = CamKeep::main();
    if (cam) {
        engine::Vector2 point = TouchPointToActionPointConverter::targetMousePos;
        engine::Ray ray = cam->ScreenPointToRay(engine::Vector3(point.x, point.y, 0));
        if (engine::Physics::Raycast(ray.origin, ray.direction, hit, kBrushReach, rayLayerMask)) {
            active = true;
            PaintAt(hit);
        } else {
            engine::Log::Info("miss");
        }
    }
    onBrushActive.Invoke(active, hit);
}

void MeshPainter::PaintAt(const engine::RaycastHit& hit) {
    engine::Vector2 sub = VisualExtender::TranslateToSubUV(hit.textureCoord, offset_, scaling_, rotation_);
    if (!PixelExtender::IsPixelMaskIndexSolid(paintable_, hit.textureCoord, -1)) {
        onOutOfBoundHit.Invoke();
        return;
    }
    float good = 0, bad = 0;
    if (!texPaint.Paint(sub, valid_, good, bad)) return;
    texPaint.Apply();
    progT_in += good;
    progT_out += bad;
    progress = countMax_in > 0 ? progT_in / static_cast<float>(countMax_in) : 0;
    overcutRatio = countMax_out > 0 ? progT_out / static_cast<float>(countMax_out) : 0;
    onProgressMade.Invoke(progress);
    onTexPainted.Invoke((good + bad) / static_cast<float>(countMax_in + countMax_out), hit);
}

}  // namespace ZELK

ENGINE_COMPONENT(ZELK::MeshPainter);
