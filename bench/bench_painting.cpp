// Brush painting on a 1024 x 1024 texture with a 32-pixel brush, one dab a frame at 60 frames a second:
// the dab itself, the coverage update, the bytes uploaded per dab, and a whole frame drawn offscreen.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/GlTextures.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderService.h"
#include "zelk/gameplay/camera/CamKeep.h"
#include "zelk/gameplay/input_recognition/TouchPointToActionPointConverter.h"
#include "zelk/gameplay/manipulation/MeshPainter.h"
#include "zelk/gameplay/manipulation/TexPaint.h"

using namespace engine;

namespace {
constexpr int kSide = 1024;
constexpr float kBrushRadius = 32;  // [pixels] outer radius

// The left half of the texture is the target area.
std::shared_ptr<Texture2D> BoardPicture() {
    auto picture = std::make_shared<Texture2D>(kSide, kSide, Texture2D::Pixel{40, 150, 0, 255});
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide / 2; ++x) picture->SetPixel(x, y, {235, 70, 0, 255});
    return picture;
}

void SetBrush(ZELK::TexPaint& paint) {
    paint.softeningExtentionRatio = 0.5f;
    paint.brushCoreRadius_PixPercentage = kBrushRadius / (1.5f * 0.01f * kSide);
}

// A stroke across the texture: the dab centre moves 6 pixels a frame along a wavy line.
Vector2 StrokeAt(int frame) {
    float s = static_cast<float>(frame % 900) * 6.0f / kSide;
    float u = std::fmod(s, 0.8f) + 0.1f;
    float v = 0.5f + 0.3f * std::sin(s * 3.0f);
    return {u, v};
}

ApplicationOptions Options(const std::filesystem::path& data) {
    ApplicationOptions o;
    o.headless = true;
    o.screenWidth = 540;
    o.screenHeight = 960;
    o.dataDir = data.string();
    return o;
}

std::filesystem::path DataFolder(const char* what) {
    return std::filesystem::temp_directory_path() /
           ("lanesiege-bench-" + std::string(what) + "-" + std::to_string(::getpid()));
}

// One dab (arg 0), or one dab and the copy of the pixels it changed into the texture (arg 1), as
// MeshPainter does every frame.
void PaintStroke(benchmark::State& state) {
    const bool apply = state.range(0) != 0;
    Log::SetTerminalEnabled(false);
    auto data = DataFolder("paint");
    {
        Application app(Options(data));
        auto* board = GameObject::Create("Board")->AddComponent<MeshRenderer>();
        board->material()->SetTexture("_PaintTex", BoardPicture());
        ZELK::TexPaint paint;
        SetBrush(paint);
        if (!paint.Init(*board, 0)) {
            state.SkipWithError("the paint texture did not initialise");
            return;
        }
        std::vector<bool> valid(static_cast<size_t>(kSide) * kSide);
        for (size_t i = 0; i < valid.size(); ++i) valid[i] = static_cast<int>(i % kSide) < kSide / 2;
        app.Step();  // one frame of time for the brush
        double bytes = 0;
        int frame = 0;
        for (auto _ : state) {
            float good = 0, bad = 0;
            // A fresh stroke every 900 dabs, on an unpainted texture, so dabs keep adding paint.
            if (frame % 900 == 0) std::fill(paint.paintedNess.begin(), paint.paintedNess.end(), 0.0f);
            benchmark::DoNotOptimize(paint.Paint(StrokeAt(frame++), valid, good, bad));
            if (!apply) continue;
            Texture2D::Region changed = paint.pendingRegion();
            bytes += 4.0 * changed.width * changed.height;
            paint.Apply();
        }
        if (apply) state.counters["upload_bytes_per_dab"] = bytes / static_cast<double>(state.iterations());
        state.counters["whole_texture_bytes"] = 4.0 * kSide * kSide;
        state.counters["brush_radius_px"] = paint.pixO;
    }
    std::filesystem::remove_all(data);
}
BENCHMARK(PaintStroke)->ArgName("apply")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The same dab by visiting every pixel of the texture, for comparison.
void PaintStrokeWholeTextureScan(benchmark::State& state) {
    std::vector<float> paint(static_cast<size_t>(kSide) * kSide, 0);
    const float pixO = kBrushRadius, pixI = kBrushRadius / 3, maxStep = 6.0f / 60;
    int frame = 0;
    for (auto _ : state) {
        if (frame % 900 == 0) std::fill(paint.begin(), paint.end(), 0.0f);
        Vector2 uv = StrokeAt(frame++);
        int cx = static_cast<int>(std::nearbyint(uv.x * kSide)),
            cy = static_cast<int>(std::nearbyint(uv.y * kSide));
        float added = 0;
        for (int i = 0; i < kSide; ++i)
            for (int j = 0; j < kSide; ++j) {
                float d2 = static_cast<float>((i - cy) * (i - cy) + (j - cx) * (j - cx));
                float& m = paint[static_cast<size_t>(i) * kSide + j];
                if (d2 >= pixO * pixO || m >= 1) continue;
                float r = d2 < pixI * pixI ? 1 : 1 - (std::sqrt(d2) - pixI) / (pixO - pixI);
                if (r <= m) continue;
                float step = std::min(r - m, maxStep);
                m += step;
                added += step;
            }
        benchmark::DoNotOptimize(added);
    }
}
BENCHMARK(PaintStrokeWholeTextureScan)->Unit(benchmark::kMicrosecond);

// The coverage kept as a running count (what MeshPainter does with a dab's good and bad paint) against
// summing the paint of the whole target area once a frame.
void CoverageRunningCount(benchmark::State& state) {
    float progT_in = 0, progress = 0;
    int countMax_in = kSide * kSide / 2;
    float good = 12.5f;
    for (auto _ : state) {
        progT_in += good;
        progress = progT_in / static_cast<float>(countMax_in);
        benchmark::DoNotOptimize(progress);
    }
}
BENCHMARK(CoverageRunningCount)->Unit(benchmark::kNanosecond);

void CoverageWholeTextureScan(benchmark::State& state) {
    std::vector<float> paint(static_cast<size_t>(kSide) * kSide, 0.25f);
    std::vector<bool> valid(paint.size());
    for (size_t i = 0; i < valid.size(); ++i) valid[i] = static_cast<int>(i % kSide) < kSide / 2;
    for (auto _ : state) {
        float sum = 0;
        for (size_t i = 0; i < paint.size(); ++i)
            if (valid[i]) sum += paint[i];
        benchmark::DoNotOptimize(sum / static_cast<float>(kSide * kSide / 2));
    }
}
BENCHMARK(CoverageWholeTextureScan)->Unit(benchmark::kMicrosecond);

// Whole frames of the painting scene drawn offscreen on the software renderer, the brush moving every
// frame: with the changed rectangle uploaded (arg 0), and, for comparison, the whole texture (arg 1).
void PaintFrameOffscreen(benchmark::State& state) {
    const bool wholeUpload = state.range(0) != 0;
    Log::SetTerminalEnabled(false);
    auto data = DataFolder("paint-frame");
    {
        Application app(Options(data));
        WindowOptions window;
        window.offscreen = true;
        window.width = 540;
        window.height = 960;
        std::string error;
        if (!RenderService::Current().OpenWindow(window, &error)) {
            state.SkipWithError(("no offscreen GL context: " + error).c_str());
            return;
        }
        auto* cameraObject = GameObject::Create("Camera");
        cameraObject->transform().SetPosition({0, 0, -6});
        Camera* camera = cameraObject->AddComponent<Camera>();
        cameraObject->AddComponent<ZELK::CamKeep>();
        auto* boardObject = GameObject::Create("Board");
        boardObject->transform().SetLocalScale({3, 3, 1});
        boardObject->AddComponent<MeshCollider>()->mesh = MeshColliderSource::Quad;
        auto* board = boardObject->AddComponent<MeshRenderer>();
        board->mesh = MeshKind::Quad;
        board->material()->lit = false;
        board->material()->SetTexture("_MainTex", BoardPicture());
        auto* painter = boardObject->AddComponent<ZELK::MeshPainter>();
        painter->mrend = board;
        painter->texPaint.paintTexName = "_MainTex";
        SetBrush(painter->texPaint);
        painter->Init();
        painter->ActivatePaintMode(true);
        ZELK::TouchPointToActionPointConverter::isPressed = true;
        app.Step();
        std::size_t bytesBefore = internal::GlTextures::bytesUploaded();
        int frame = 0;
        for (auto _ : state) {
            if (frame % 900 == 0)
                std::fill(painter->texPaint.paintedNess.begin(), painter->texPaint.paintedNess.end(), 0.0f);
            Vector2 uv = StrokeAt(frame++);
            Vector3 p = camera->WorldToScreenPoint({(uv.x - 0.5f) * 3, (uv.y - 0.5f) * 3, 0});
            ZELK::TouchPointToActionPointConverter::targetMousePos = {p.x, p.y};
            if (wholeUpload) painter->texPaint.paintData->Apply();
            app.Step();
        }
        state.counters["upload_bytes_per_frame"] =
            static_cast<double>(internal::GlTextures::bytesUploaded() - bytesBefore) /
            static_cast<double>(state.iterations());
        state.counters["coverage_%"] = painter->progress * 100;
    }
    std::filesystem::remove_all(data);
}
BENCHMARK(PaintFrameOffscreen)
    ->ArgName("whole_upload")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
