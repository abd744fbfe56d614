#include "engine/render/SceneRenderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <glm/trigonometric.hpp>
#include <unordered_map>

#include "engine/core/Log.h"
#include "engine/render/GlProgram.h"
#include "engine/render/GlTextures.h"
#include "engine/render/GpuResources.h"
#include "engine/render/LitPrograms.h"
#include "engine/render/Mesh.h"
#include "engine/render/ProceduralMesh.h"
#include "engine/render/SceneBatcher.h"
#include "engine/render/ShadowFit.h"
#include "engine/render/Texture2D.h"

namespace engine::internal {
namespace {

constexpr int kMaxShadowMapSize = 2048;
// The map grows in steps, so a fit that changes by a few texels keeps its texture.
constexpr int kShadowMapStep = 64;
constexpr int kOpaqueParts = 4;

const char* kParticleVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProj;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = uViewProj * vec4(aPosition, 1.0);
}
)";

const char* kParticleFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() { fragColor = vColor * texture(uTexture, vUv); }
)";

struct ParticleVertex {
    glm::vec3 position;
    glm::vec2 uv;
    glm::vec4 color;
};

struct GpuMesh {
    GLuint vao = 0, vbo = 0, ebo = 0;
    GLsizei indexCount = 0;
};

// A white dot fading to clear at its rim.
std::unique_ptr<Texture2D> MakeSoftDot() {
    const int size = 64;
    auto tex = std::make_unique<Texture2D>(size, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            float dx = (static_cast<float>(x) + 0.5f) / size * 2.0f - 1.0f;
            float dy = (static_cast<float>(y) + 0.5f) / size * 2.0f - 1.0f;
            float r = std::sqrt(dx * dx + dy * dy);
            float a = std::clamp(1.0f - r, 0.0f, 1.0f);
            a = a * a * (3.0f - 2.0f * a);
            tex->SetPixel(x, y, {255, 255, 255, static_cast<std::uint8_t>(std::lround(a * 255.0f))});
        }
    tex->name = "particle dot";
    return tex;
}

void SetBlend(bool additive) {
    if (additive)
        glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    else
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
}

int RoundUpToStep(int texels) { return (texels + kShadowMapStep - 1) / kShadowMapStep * kShadowMapStep; }

}  // namespace

// What one Draw call works with: the camera's matrices and the shadow map it ended up with.
struct SceneFrameView {
    CameraPose camera;
    glm::mat4 viewProj{1.0f};
    glm::vec3 forward{0.0f, 0.0f, 1.0f};
    std::optional<ShadowFit> shadow;  // none: no shadows this frame
    LightSetup light;
    int x = 0, y = 0;  // of the viewport's lower left [pixels]
    int width = 1, height = 1;
};

struct SceneRenderer::Impl {
    std::uint64_t context = 0;
    LitPrograms programs;
    GlProgram particle;
    int particleViewProj = -1, particleTexture = -1;
    std::array<std::array<GpuMesh, kMeshDetailCount>, kMeshKindCount> meshes{};
    struct CustomMesh {
        GpuMesh gpu;
        std::uint64_t version = 0;
        bool used = false;
    };
    std::unordered_map<std::uint64_t, CustomMesh> customMeshes;
    GLuint instanceBuffer = 0;
    GLsizeiptr instanceCapacity = 0;  // bytes
    struct ShadowMap {
        GLuint fbo = 0, texture = 0;
        int width = 0, height = 0;  // of the texture; the fit uses its lower left part
    };
    // Frames write the two maps in turn, so clearing one never waits for the last frame to stop reading it.
    std::array<ShadowMap, 2> shadowMaps{};
    ShadowMap& shadowMap() { return shadowMaps[frameNumber % shadowMaps.size()]; }
    GLuint particleVao = 0, particleVbo = 0, particleEbo = 0;
    size_t particleIndexCapacity = 0;  // quads
    Texture2D white{1, 1};
    std::unique_ptr<Texture2D> softDot = MakeSoftDot();
    SceneBatcher batcher;
    std::vector<ParticleVertex> particleVertices;
    std::vector<const ParticleSprite*> particleOrder;
    std::vector<std::uint32_t> particleIndices;
    std::uint64_t frameNumber = 0;
    std::array<std::uint64_t, LitVariant::kCount>
        variantFrame{};  // the frame each variant's uniforms are for

    ~Impl();
    GpuMesh& Mesh(MeshKind kind, MeshDetail detail);
    GpuMesh& Mesh(const engine::Mesh& shape);
    GpuMesh& Mesh(const InstanceRun& run) {
        return run.custom ? Mesh(*run.custom) : Mesh(run.mesh, run.detail);
    }
    void DropUnusedMeshes();
    static MeshData DataOf(const engine::Mesh& shape);
    static void Release(GpuMesh& m);
    void Upload(GpuMesh& m, const MeshData& data);
    void PointInstances(size_t first);
    void UploadInstances();
    void BindTexture(const Texture2D* texture, int unit) {
        GlTextures::Bind(texture ? *texture : white, context, unit);
    }
    bool EnsureShadowTexture(int width, int height);

    SceneFrameView PrepareView(const SceneFrame& frame, int width, int height);
    void BatchItems(const SceneFrame& frame, SceneFrameView& view);
    void DrawShadowMap(const SceneFrameView& view, RenderStats& stats);
    void BeginTarget(const SceneFrame& frame, GLint target, int x, int y, int width, int height);
    LitPrograms::Lit* UseVariant(std::uint8_t variant, const SceneFrameView& view);
    void DrawRun(const InstanceRun& run, const SceneFrameView& view, RenderStats& stats);
    void DrawWideRun(const InstanceRun& run, const SceneFrameView& view, RenderStats& stats);
    void DrawOpaque(const SceneFrameView& view, RenderStats& stats);
    void DrawTransparent(const SceneFrameView& view, RenderStats& stats);
    void DrawParticles(const SceneFrame& frame, const SceneFrameView& view, RenderStats& stats);
    void DrawParticleSystem(const ParticleDraw& pd, const SceneFrameView& view, RenderStats& stats);
};

SceneRenderer::Impl::~Impl() {
    for (auto& [id, c] : customMeshes) Release(c.gpu);
    for (auto& details : meshes)
        for (GpuMesh& m : details) Release(m);
    glDeleteBuffers(1, &instanceBuffer);
    for (ShadowMap& s : shadowMaps) {
        glDeleteFramebuffers(1, &s.fbo);
        glDeleteTextures(1, &s.texture);
    }
    glDeleteVertexArrays(1, &particleVao);
    glDeleteBuffers(1, &particleVbo);
    glDeleteBuffers(1, &particleEbo);
}

GpuMesh& SceneRenderer::Impl::Mesh(MeshKind kind, MeshDetail detail) {
    if (!HasDetailLevels(kind)) detail = MeshDetail::Full;
    GpuMesh& m = meshes[static_cast<size_t>(kind)][static_cast<size_t>(detail)];
    if (!m.vao) Upload(m, BuildProceduralMesh(kind, detail));
    return m;
}

// A mesh made in code: uploaded on first use and again after it changes; dropped once unused.
GpuMesh& SceneRenderer::Impl::Mesh(const engine::Mesh& shape) {
    CustomMesh& c = customMeshes[shape.id()];
    c.used = true;
    if (c.gpu.vao && c.version == shape.version()) return c.gpu;
    Release(c.gpu);
    Upload(c.gpu, DataOf(shape));
    c.version = shape.version();
    return c.gpu;
}

void SceneRenderer::Impl::DropUnusedMeshes() {
    for (auto it = customMeshes.begin(); it != customMeshes.end();) {
        if (!it->second.used) {
            Release(it->second.gpu);
            it = customMeshes.erase(it);
        } else {
            it->second.used = false;
            ++it;
        }
    }
}

MeshData SceneRenderer::Impl::DataOf(const engine::Mesh& shape) {
    MeshData data;
    const size_t n = shape.vertices.size();
    data.vertices.resize(n);
    for (size_t i = 0; i < n; ++i) {
        const Vector3& p = shape.vertices[i];
        Vector3 nrm = i < shape.normals.size() ? shape.normals[i] : Vector3::up();
        Vector2 uv = i < shape.uv.size() ? shape.uv[i] : Vector2();
        data.vertices[i] = {{p.x, p.y, p.z}, {nrm.x, nrm.y, nrm.z}, {uv.x, uv.y}};
    }
    // A triangle naming a vertex that is not there is left out rather than read past the list.
    for (size_t t = 0; t + 2 < shape.triangles.size(); t += 3) {
        int a = shape.triangles[t], b = shape.triangles[t + 1], c = shape.triangles[t + 2];
        int count = static_cast<int>(n);
        if (a < 0 || b < 0 || c < 0 || a >= count || b >= count || c >= count) continue;
        data.indices.insert(data.indices.end(), {static_cast<std::uint32_t>(a), static_cast<std::uint32_t>(b),
                                                 static_cast<std::uint32_t>(c)});
    }
    return data;
}

void SceneRenderer::Impl::Release(GpuMesh& m) {
    if (!m.vao) return;
    glDeleteVertexArrays(1, &m.vao);
    glDeleteBuffers(1, &m.vbo);
    glDeleteBuffers(1, &m.ebo);
    m = {};
}

void SceneRenderer::Impl::Upload(GpuMesh& m, const MeshData& data) {
    glGenVertexArrays(1, &m.vao);
    glBindVertexArray(m.vao);
    glGenBuffers(1, &m.vbo);
    glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(MeshVertex)),
                 data.vertices.data(), GL_STATIC_DRAW);
    glGenBuffers(1, &m.ebo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ebo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(data.indices.size() * sizeof(std::uint32_t)), data.indices.data(),
                 GL_STATIC_DRAW);
    const GLsizei stride = sizeof(MeshVertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(MeshVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(MeshVertex, uv)));
    for (GLuint a = 3; a <= 11; ++a) {
        glEnableVertexAttribArray(a);
        glVertexAttribDivisor(a, 1);
    }
    m.indexCount = static_cast<GLsizei>(data.indices.size());
    glBindVertexArray(0);
}

// Points the instance attributes of the bound vertex array at instances [first, ...).
void SceneRenderer::Impl::PointInstances(size_t first) {
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    const GLsizei stride = sizeof(InstanceData);
    const size_t base = first * sizeof(InstanceData);
    auto at = [&](size_t offset) { return reinterpret_cast<void*>(base + offset); };
    for (GLuint c = 0; c < 4; ++c)
        glVertexAttribPointer(3 + c, 4, GL_FLOAT, GL_FALSE, stride,
                              at(offsetof(InstanceData, model) + c * 16));
    for (GLuint c = 0; c < 3; ++c)
        glVertexAttribPointer(7 + c, 3, GL_FLOAT, GL_FALSE, stride,
                              at(offsetof(InstanceData, normal) + c * 12));
    glVertexAttribPointer(10, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(InstanceData, color)));
    glVertexAttribPointer(11, 3, GL_FLOAT, GL_FALSE, stride, at(offsetof(InstanceData, emission)));
}

void SceneRenderer::Impl::UploadInstances() {
    const std::vector<InstanceData>& instances = batcher.instances();
    const auto bytes = static_cast<GLsizeiptr>(instances.size() * sizeof(InstanceData));
    if (bytes == 0) return;
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    // A fresh store each frame, so the driver need not wait for the last frame's draws to finish.
    instanceCapacity = std::max(instanceCapacity, bytes);
    glBufferData(GL_ARRAY_BUFFER, instanceCapacity, nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, instances.data());
}

bool SceneRenderer::Impl::EnsureShadowTexture(int width, int height) {
    ShadowMap& map = shadowMap();
    if (map.texture && width <= map.width && height <= map.height) return true;
    // A border of cleared texels round the fit keeps the filter's outer taps lit.
    int w = std::min(RoundUpToStep(std::max(width + 2, map.width)), kMaxShadowMapSize);
    int h = std::min(RoundUpToStep(std::max(height + 2, map.height)), kMaxShadowMapSize);
    if (!map.texture) glGenTextures(1, &map.texture);
    glBindTexture(GL_TEXTURE_2D, map.texture);
    // Sixteen bits part a box of 100 m into steps of 1.5 mm, far finer than the offsets against acne, and
    // halve what clearing, drawing and the filter's sixteen reads a pixel move.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT16, w, h, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_SHORT,
                 nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_BORDER);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_BORDER);
    const float border[4] = {1, 1, 1, 1};
    glTexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_BORDER_COLOR, border);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    if (!map.fbo) glGenFramebuffers(1, &map.fbo);
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    glBindFramebuffer(GL_FRAMEBUFFER, map.fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, map.texture, 0);
    glDrawBuffer(GL_NONE);
    glReadBuffer(GL_NONE);
    GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        Log::Error("Shadow map framebuffer incomplete (status " + std::to_string(status) +
                   "); drawing without shadows");
        glDeleteTextures(1, &map.texture);
        map.texture = 0;
        map.width = map.height = 0;
        return false;
    }
    map.width = w;
    map.height = h;
    return true;
}

SceneRenderer::SceneRenderer() : impl_(std::make_unique<Impl>()) {}
SceneRenderer::~SceneRenderer() = default;

std::unique_ptr<SceneRenderer> SceneRenderer::Create(std::uint64_t context, std::string* error) {
    std::unique_ptr<SceneRenderer> r(new SceneRenderer());
    Impl& m = *r->impl_;
    m.context = context;
    if (!m.programs.Build(error)) return nullptr;
    // The plainest variant is built now, so a driver that cannot compile the scene shader says so here.
    if (!m.programs.Get(LitVariant::kLit, error)) return nullptr;
    if (!m.particle.Build("particle", kParticleVertex, kParticleFragment, error)) return nullptr;
    m.particleViewProj = m.particle.Uniform("uViewProj");
    m.particleTexture = m.particle.Uniform("uTexture");
    glGenBuffers(1, &m.instanceBuffer);

    glGenVertexArrays(1, &m.particleVao);
    glBindVertexArray(m.particleVao);
    glGenBuffers(1, &m.particleVbo);
    glBindBuffer(GL_ARRAY_BUFFER, m.particleVbo);
    glGenBuffers(1, &m.particleEbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.particleEbo);
    const GLsizei stride = sizeof(ParticleVertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(ParticleVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(ParticleVertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(ParticleVertex, color)));
    glBindVertexArray(0);
    return r;
}

void SceneRenderer::Draw(const SceneFrame& frame, int x, int y, int width, int height) {
    Impl& m = *impl_;
    stats_ = {};
    GpuResources::DeletePending(m.context);
    if (width <= 0 || height <= 0) return;
    ++m.frameNumber;
    GLint target = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &target);
    SceneFrameView view = m.PrepareView(frame, width, height);
    view.x = x;
    view.y = y;
    m.BatchItems(frame, view);
    stats_.culled = m.batcher.culled();
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    // Meshes wind so that cross(b - a, c - a) points outwards; in this left-handed view that is clockwise.
    glFrontFace(GL_CW);
    glDisable(GL_BLEND);
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);

    if (view.shadow) m.DrawShadowMap(view, stats_);
    m.BeginTarget(frame, target, x, y, width, height);
    m.DrawOpaque(view, stats_);
    m.DrawTransparent(view, stats_);
    m.DrawParticles(frame, view, stats_);

    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glEnable(GL_CULL_FACE);
    m.DropUnusedMeshes();
}

SceneFrameView SceneRenderer::Impl::PrepareView(const SceneFrame& frame, int width, int height) {
    SceneFrameView view;
    view.camera = frame.camera;
    view.camera.aspect = static_cast<float>(width) / static_cast<float>(height);
    view.viewProj = CameraProjection(view.camera) * CameraView(view.camera);
    view.forward = view.camera.rotation * glm::vec3(0, 0, 1);
    view.width = width;
    view.height = height;
    view.light = frame.light.value_or(LightSetup{{0, -1, 0}, {0, 0, 0}, 0.0f, {0.6f, 0.6f, 0.6f}, false, 0});
    if (glm::length(view.light.direction) <= 1e-6f) view.light.direction = {0, -1, 0};
    view.light.direction = glm::normalize(view.light.direction);
    return view;
}

// Batching pass: culls and groups the items, fits the shadow map to the receivers in view, uploads.
void SceneRenderer::Impl::BatchItems(const SceneFrame& frame, SceneFrameView& view) {
    BatchView bv;
    bv.viewProjection = view.viewProj;
    bv.cameraPosition = view.camera.position;
    bv.cameraForward = view.forward;
    float t = std::tan(glm::radians(std::clamp(view.camera.fieldOfView, 0.01f, 179.0f)) * 0.5f);
    bv.pixelsAtUnitDepth = static_cast<float>(view.height) / (2.0f * t);
    bv.width = view.width;
    bv.height = view.height;
    bv.shadows = frame.light && frame.light->shadows && frame.light->shadowStrength > 0.0f;
    batcher.Begin(frame.items, bv);
    if (bv.shadows && batcher.hasReceivers()) {
        ShadowFitInput in;
        in.camera = view.camera;
        in.screenHeight = view.height;
        in.lightDirection = view.light.direction;
        in.shadowDistance = frame.shadowDistance;
        in.receiversMin = batcher.receiversMin();
        in.receiversMax = batcher.receiversMax();
        in.maxSize = kMaxShadowMapSize - 2;
        view.shadow = FitShadow(in);
        if (view.shadow && !EnsureShadowTexture(view.shadow->width, view.shadow->height)) view.shadow.reset();
    }
    batcher.Finish(view.shadow ? &*view.shadow : nullptr);
    // Without casters nothing is shadowed, and the batcher has picked no shadowed variant.
    if (batcher.casters().empty()) view.shadow.reset();
    UploadInstances();
}

// Shadow map pass: depth of every caster as the light sees it, into the lower left of the texture.
void SceneRenderer::Impl::DrawShadowMap(const SceneFrameView& view, RenderStats& stats) {
    const ShadowFit& fit = *view.shadow;
    glBindFramebuffer(GL_FRAMEBUFFER, shadowMap().fbo);
    // The whole map, though only the fit and a border of a texel or two are looked up: a software renderer
    // clears a whole target at once, but draws a scissored clear as a quad over every texel of it.
    glClear(GL_DEPTH_BUFFER_BIT);
    glViewport(0, 0, fit.width, fit.height);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(2.0f, 4.0f);
    // Closed meshes cast from the faces towards the light alone, which are nearer it than their far
    // sides anyway; planes and quads cast from either side. The light's projection does not mirror
    // as the camera's does, so faces towards it wind anticlockwise.
    glFrontFace(GL_CCW);
    bool culling = true;
    programs.depth().program.Use();
    glm::mat4 lightViewProj = fit.ViewProjection();
    glUniformMatrix4fv(programs.depth().lightViewProj, 1, GL_FALSE, glm::value_ptr(lightViewProj));
    for (const InstanceRun& run : batcher.casters()) {
        if (run.closed != culling) {
            culling = run.closed;
            culling ? glEnable(GL_CULL_FACE) : glDisable(GL_CULL_FACE);
        }
        GpuMesh& mesh = Mesh(run);
        glBindVertexArray(mesh.vao);
        PointInstances(run.first);
        glDrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr,
                                static_cast<GLsizei>(run.count));
        ++stats.drawCalls;
        stats.shadowCasters += static_cast<int>(run.count);
        stats.shadowTriangles += static_cast<int>(run.count) * mesh.indexCount / 3;
    }
    stats.shadowTexels = fit.width * fit.height;
    glDisable(GL_POLYGON_OFFSET_FILL);
    glEnable(GL_CULL_FACE);
    glFrontFace(GL_CW);
}

void SceneRenderer::Impl::BeginTarget(const SceneFrame& frame, GLint target, int x, int y, int width,
                                      int height) {
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(target));
    glViewport(x, y, width, height);
    glEnable(GL_SCISSOR_TEST);
    glScissor(x, y, width, height);
    if (frame.clearColor) {
        glClearColor(frame.background.r, frame.background.g, frame.background.b, frame.background.a);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    } else if (frame.clearDepth) {
        glClear(GL_DEPTH_BUFFER_BIT);
    }
    glDisable(GL_SCISSOR_TEST);
}

// Binds the variant's program, giving it this frame's camera, light and shadow map on first use.
LitPrograms::Lit* SceneRenderer::Impl::UseVariant(std::uint8_t variant, const SceneFrameView& view) {
    std::string error;
    LitPrograms::Lit* p = programs.Get(variant, &error);
    if (!p) {
        if (!error.empty()) Log::Error("Scene shader: " + error);
        return nullptr;
    }
    p->program.Use();
    if (variantFrame[variant] == frameNumber) return p;
    variantFrame[variant] = frameNumber;
    const LightSetup& light = view.light;
    glUniformMatrix4fv(p->viewProj, 1, GL_FALSE, glm::value_ptr(view.viewProj));
    glUniform1i(p->texture, 0);
    glUniform3fv(p->lightDir, 1, glm::value_ptr(light.direction));
    glm::vec3 lightColor = light.color * light.intensity;
    glUniform3fv(p->lightColor, 1, glm::value_ptr(lightColor));
    glUniform3fv(p->ambient, 1, glm::value_ptr(light.ambient));
    if (!(variant & LitVariant::kShadowed) || !view.shadow) return p;
    const ShadowFit& fit = *view.shadow;
    const ShadowMap& map = shadowMap();
    glm::vec2 limit(static_cast<float>(fit.width) / static_cast<float>(map.width),
                    static_cast<float>(fit.height) / static_cast<float>(map.height));
    // Clip space to the texture's coordinates, over the part the fit drew into.
    glm::mat4 toTexture(1.0f);
    toTexture[0][0] = 0.5f * limit.x;
    toTexture[1][1] = 0.5f * limit.y;
    toTexture[2][2] = 0.5f;
    toTexture[3] = glm::vec4(0.5f * limit.x, 0.5f * limit.y, 0.5f, 1.0f);
    glm::mat4 lightToTexture = toTexture * fit.ViewProjection();
    glUniformMatrix4fv(p->lightToTexture, 1, GL_FALSE, glm::value_ptr(lightToTexture));
    glUniform1i(p->shadowMap, 1);
    glUniform1f(p->shadowStrength, std::clamp(light.shadowStrength, 0.0f, 1.0f));
    glUniform2fv(p->shadowLimit, 1, glm::value_ptr(limit));
    // Looking up a little off the surface, along its normal, keeps it from shadowing itself.
    glUniform1f(p->normalOffset, 1.9f * fit.texel);
    return p;
}

void SceneRenderer::Impl::DrawRun(const InstanceRun& run, const SceneFrameView& view, RenderStats& stats) {
    if (!UseVariant(run.variant, view)) return;
    GpuMesh& mesh = Mesh(run);
    glBindVertexArray(mesh.vao);
    BindTexture(run.texture, 0);
    PointInstances(run.first);
    glDrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr,
                            static_cast<GLsizei>(run.count));
    ++stats.drawCalls;
    stats.instances += static_cast<int>(run.count);
    stats.triangles += static_cast<int>(run.count) * mesh.indexCount / 3;
}

// Opaque pass: one instanced draw per run, near to far within each.
void SceneRenderer::Impl::DrawOpaque(const SceneFrameView& view, RenderStats& stats) {
    if (view.shadow) {
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, shadowMap().texture);
    }
    // A software renderer starts drawing only at a flush, and the shadow map's first lookup has it finish
    // all it was sent. Sent in parts, the pass is drawn by its threads while the rest is still recorded.
    const std::vector<InstanceRun>& runs = batcher.opaque();
    const size_t perPart = std::max<size_t>(1, (runs.size() + kOpaqueParts - 1) / kOpaqueParts);
    for (size_t i = 0; i < runs.size(); ++i) {
        if (runs[i].wide && view.shadow)
            DrawWideRun(runs[i], view, stats);
        else
            DrawRun(runs[i], view, stats);
        if ((i + 1) % perPart == 0 && i + 1 < runs.size()) glFlush();
    }
}

// A receiver over much of the screen, in rectangles of the shadow mask's cells: the plain lit variant
// where no shadow can fall, the shadowed one elsewhere. The rectangles do not overlap, so no pixel is
// drawn twice and the variants need not agree on depth.
void SceneRenderer::Impl::DrawWideRun(const InstanceRun& run, const SceneFrameView& view,
                                      RenderStats& stats) {
    const ShadowScreenMask& mask = batcher.shadowMask();
    InstanceRun plain = run;
    plain.variant = static_cast<std::uint8_t>(run.variant & ~LitVariant::kShadowed);
    const int cell = ShadowScreenMask::kCellPixels;
    glEnable(GL_SCISSOR_TEST);
    const InstanceRun* parts[] = {&plain, &run};
    for (const InstanceRun* part : parts) {
        const bool shadowed = part == &run;
        // Spans of a row, grown upwards while the rows above have the same span.
        for (int row = 0; row < mask.rows(); ++row)
            for (int c0 = 0; c0 < mask.columns();) {
                if (mask.Marked(c0, row) != shadowed) {
                    ++c0;
                    continue;
                }
                int c1 = c0;
                while (c1 + 1 < mask.columns() && mask.Marked(c1 + 1, row) == shadowed) ++c1;
                auto sameSpan = [&](int r) {
                    for (int c = c0; c <= c1; ++c)
                        if (mask.Marked(c, r) != shadowed) return false;
                    return (c0 == 0 || mask.Marked(c0 - 1, r) != shadowed) &&
                           (c1 + 1 == mask.columns() || mask.Marked(c1 + 1, r) != shadowed);
                };
                // A span already drawn as part of the rectangle from the row below is skipped.
                if (row > 0 && sameSpan(row - 1)) {
                    c0 = c1 + 1;
                    continue;
                }
                int top = row;
                while (top + 1 < mask.rows() && sameSpan(top + 1)) ++top;
                glScissor(view.x + c0 * cell, view.y + row * cell, (c1 - c0 + 1) * cell,
                          (top - row + 1) * cell);
                DrawRun(*part, view, stats);
                c0 = c1 + 1;
            }
    }
    glDisable(GL_SCISSOR_TEST);
}

// Transparent pass: far to near, blended, not writing depth.
void SceneRenderer::Impl::DrawTransparent(const SceneFrameView& view, RenderStats& stats) {
    if (batcher.transparent().empty()) return;
    glEnable(GL_BLEND);
    glDepthMask(GL_FALSE);
    for (const InstanceRun& run : batcher.transparent()) {
        SetBlend(run.blend == SurfaceBlend::Additive);
        // Flat pictures show from both sides, as sprites do.
        if (!run.custom && (run.mesh == MeshKind::Quad || run.mesh == MeshKind::Plane))
            glDisable(GL_CULL_FACE);
        else
            glEnable(GL_CULL_FACE);
        DrawRun(run, view, stats);
    }
    glEnable(GL_CULL_FACE);
}

// Particle pass: each system's sprites as camera-facing quads in one draw.
void SceneRenderer::Impl::DrawParticles(const SceneFrame& frame, const SceneFrameView& view,
                                        RenderStats& stats) {
    if (frame.particles.empty()) return;
    glEnable(GL_BLEND);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    particle.Use();
    glUniformMatrix4fv(particleViewProj, 1, GL_FALSE, glm::value_ptr(view.viewProj));
    glUniform1i(particleTexture, 0);
    glBindVertexArray(particleVao);
    for (const ParticleDraw& pd : frame.particles)
        if (!pd.sprites.empty()) DrawParticleSystem(pd, view, stats);
    glEnable(GL_CULL_FACE);
}

void SceneRenderer::Impl::DrawParticleSystem(const ParticleDraw& pd, const SceneFrameView& view,
                                             RenderStats& stats) {
    const CameraPose& cam = view.camera;
    particleOrder.clear();
    for (const ParticleSprite& s : pd.sprites) particleOrder.push_back(&s);
    if (pd.blend == ParticleBlend::Alpha)
        std::sort(particleOrder.begin(), particleOrder.end(),
                  [&](const ParticleSprite* a, const ParticleSprite* b) {
                      return glm::dot(a->position - cam.position, view.forward) >
                             glm::dot(b->position - cam.position, view.forward);
                  });
    glm::vec3 right = cam.rotation * glm::vec3(1, 0, 0), up = cam.rotation * glm::vec3(0, 1, 0);
    particleVertices.clear();
    for (const ParticleSprite* s : particleOrder) {
        float c = std::cos(s->rotation), sn = std::sin(s->rotation), h = s->size * 0.5f;
        glm::vec3 r = (right * c + up * sn) * h, u = (up * c - right * sn) * h;
        particleVertices.push_back({s->position - r - u, {0, 0}, s->color});
        particleVertices.push_back({s->position + r - u, {1, 0}, s->color});
        particleVertices.push_back({s->position + r + u, {1, 1}, s->color});
        particleVertices.push_back({s->position - r + u, {0, 1}, s->color});
    }
    const size_t quads = particleOrder.size();
    if (quads > particleIndexCapacity) {
        particleIndices.clear();
        for (std::uint32_t q = 0; q < quads; ++q)
            particleIndices.insert(particleIndices.end(),
                                   {4 * q, 4 * q + 1, 4 * q + 2, 4 * q, 4 * q + 2, 4 * q + 3});
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, particleEbo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(particleIndices.size() * sizeof(std::uint32_t)),
                     particleIndices.data(), GL_STATIC_DRAW);
        particleIndexCapacity = quads;
    }
    glBindBuffer(GL_ARRAY_BUFFER, particleVbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(particleVertices.size() * sizeof(ParticleVertex)),
                 particleVertices.data(), GL_STREAM_DRAW);
    SetBlend(pd.blend == ParticleBlend::Additive);
    GlTextures::Bind(pd.texture ? *pd.texture : *softDot, context, 0);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(quads * 6), GL_UNSIGNED_INT, nullptr);
    ++stats.drawCalls;
    stats.particles += static_cast<int>(quads);
}

}  // namespace engine::internal
