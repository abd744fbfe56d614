#include "zelk/gallery/PaintingGallery.h"

#include <cmath>
#include <string>

#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "zelk/gameplay/input_recognition/TouchPointToActionPointConverter.h"
#include "zelk/gameplay/manipulation/InteractionPointTracker.h"
#include "zelk/gameplay/manipulation/MeshPainter.h"

namespace ZELK {

namespace {
int Percent(float share) { return static_cast<int>(std::lround(share * 100)); }
}  // namespace

void PaintingGallery::Start() {
    MeshPainter* p = painter.get();
    if (!p) {
        engine::Log::Error("PaintingGallery on \"" + gameObject().name + "\": no painter");
        return;
    }
    if (!p->Init()) return;
    p->ActivatePaintMode(true);
    p->onProgressMade.Add(this, &PaintingGallery::OnProgress);
    p->onBrushActive.Add(this, &PaintingGallery::OnBrush);
    listening_ = true;
    ShowCoverage();
}

void PaintingGallery::OnDestroy() {
    MeshPainter* p = painter.get();
    if (!listening_ || !p) return;
    p->onProgressMade.Remove(this, &PaintingGallery::OnProgress);
    p->onBrushActive.Remove(this, &PaintingGallery::OnBrush);
}

void PaintingGallery::OnProgress(float progress) {
    ShowCoverage();
    int steps = Percent(progress) / 5;
    if (steps > loggedSteps_) {
        loggedSteps_ = steps;
        engine::Log::Info("painting: coverage " + std::to_string(Percent(progress)) + "%");
    }
}

void PaintingGallery::OnBrush(bool active, engine::RaycastHit hit) {
    InteractionPointTracker::UpdateVisual(TouchPointToActionPointConverter::isPressed);
    InteractionPointTracker::ReportWork(active, hit);
}

void PaintingGallery::ShowCoverage() {
    MeshPainter* p = painter.get();
    engine::Text* label = coverageLabel.get();
    if (!p || !label) return;
    label->text = "Coverage: " + std::to_string(Percent(p->progress)) +
                  "%\nOutside: " + std::to_string(Percent(p->overcutRatio)) + "%";
}

}  // namespace ZELK

ENGINE_COMPONENT(ZELK::PaintingGallery);
