#include "engine/render/SceneRenderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <glm/ext/matrix_clip_space.hpp>
#include <glm/geometric.hpp>
#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <unordered_map>

#include "engine/render/GlProgram.h"
#include "engine/render/GlTextures.h"
#include "engine/render/GpuResources.h"
#include "engine/render/Mesh.h"
#include "engine/render/ProceduralMesh.h"
#include "engine/render/Texture2D.h"

namespace engine::internal {
namespace {

constexpr int kShadowMapSize = 2048;

const char* kLitVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aModel0;
layout(location = 4) in vec4 aModel1;
layout(location = 5) in vec4 aModel2;
layout(location = 6) in vec4 aModel3;
layout(location = 7) in vec3 aNormal0;
layout(location = 8) in vec3 aNormal1;
layout(location = 9) in vec3 aNormal2;
layout(location = 10) in vec4 aColor;
layout(location = 11) in vec4 aEmission;
uniform mat4 uViewProj;
uniform mat4 uLightViewProj;
uniform float uNormalOffset;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
out vec4 vEmission;
out vec4 vShadowPos;
void main() {
    vec4 world = mat4(aModel0, aModel1, aModel2, aModel3) * vec4(aPosition, 1.0);
    vNormal = normalize(mat3(aNormal0, aNormal1, aNormal2) * aNormal);
    vUv = aUv;
    vColor = aColor;
    vEmission = aEmission;
    vShadowPos = uLightViewProj * vec4(world.xyz + vNormal * uNormalOffset, 1.0);
    gl_Position = uViewProj * world;
}
)";

const char* kLitFragment = R"(#version 330 core
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
in vec4 vEmission;
in vec4 vShadowPos;
uniform sampler2D uTexture;
uniform sampler2DShadow uShadowMap;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform float uShadowStrength;
uniform float uShadowTexel;
uniform int uShadows;
uniform int uLit;
out vec4 fragColor;
float Shadow() {
    vec3 p = vShadowPos.xyz / vShadowPos.w * 0.5 + 0.5;
    if (p.z >= 1.0) return 1.0;
    float d = uShadowTexel * 0.75;
    float lit = texture(uShadowMap, vec3(p.xy + vec2(-d, -d), p.z)) +
                texture(uShadowMap, vec3(p.xy + vec2(d, -d), p.z)) +
                texture(uShadowMap, vec3(p.xy + vec2(-d, d), p.z)) +
                texture(uShadowMap, vec3(p.xy + vec2(d, d), p.z));
    return mix(1.0, lit * 0.25, uShadowStrength);
}
void main() {
    vec4 albedo = vColor * texture(uTexture, vUv);
    vec3 color = albedo.rgb;
    if (uLit != 0) {
        vec3 n = normalize(gl_FrontFacing ? vNormal : -vNormal);
        float diffuse = max(dot(n, -uLightDir), 0.0);
        // Receivers flag themselves in the emission's alpha.
        float shadow = (uShadows != 0 && vEmission.a > 0.5 && diffuse > 0.0) ? Shadow() : 1.0;
        // A little more ambient from above than below, so shapes read without direct light.
        vec3 ambient = uAmbient * (0.85 + 0.15 * n.y);
        color = albedo.rgb * (ambient + uLightColor * diffuse * shadow);
    }
    fragColor = vec4(color + vEmission.rgb, albedo.a);
}
)";

const char* kDepthVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 3) in vec4 aModel0;
layout(location = 4) in vec4 aModel1;
layout(location = 5) in vec4 aModel2;
layout(location = 6) in vec4 aModel3;
uniform mat4 uLightViewProj;
void main() {
    gl_Position = uLightViewProj * (mat4(aModel0, aModel1, aModel2, aModel3) * vec4(aPosition, 1.0));
}
)";

const char* kDepthFragment = R"(#version 330 core
void main() {}
)";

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

struct Instance {
    float model[16];
    float normal[9];
    float color[4];
    float emission[4];
};
static_assert(sizeof(Instance) == 33 * sizeof(float));

struct ParticleVertex {
    glm::vec3 position;
    glm::vec2 uv;
    glm::vec4 color;
};

struct GpuMesh {
    GLuint vao = 0, vbo = 0, ebo = 0;
    GLsizei indexCount = 0;
};

Instance MakeInstance(const DrawItem& item) {
    Instance in{};
    std::copy_n(glm::value_ptr(item.model), 16, in.model);
    glm::mat3 n = glm::inverseTranspose(glm::mat3(item.model));
    std::copy_n(glm::value_ptr(n), 9, in.normal);
    std::copy_n(glm::value_ptr(item.color), 4, in.color);
    in.emission[0] = item.emission.r;
    in.emission[1] = item.emission.g;
    in.emission[2] = item.emission.b;
    in.emission[3] = item.receiveShadows ? 1.0f : 0.0f;
    return in;
}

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

}  // namespace

struct SceneRenderer::Impl {
    std::uint64_t context = 0;
    GlProgram lit, depth, particle;
    std::array<GpuMesh, kMeshKindCount> meshes{}, shadowMeshes{};
    struct CustomMesh {
        GpuMesh gpu;
        std::uint64_t version = 0;
        bool used = false;
    };
    std::unordered_map<std::uint64_t, CustomMesh> customMeshes;
    GLuint instanceBuffer = 0;
    GLuint shadowFbo = 0, shadowTexture = 0;
    GLuint particleVao = 0, particleVbo = 0, particleEbo = 0;
    size_t particleIndexCapacity = 0;
    Texture2D white{1, 1};
    std::unique_ptr<Texture2D> softDot = MakeSoftDot();
    std::vector<Instance> instances;
    std::vector<ParticleVertex> particleVertices;

    ~Impl() {
        for (auto& [id, c] : customMeshes) Release(c.gpu);
        for (auto* set : {&meshes, &shadowMeshes})
            for (GpuMesh& m : *set) {
                glDeleteVertexArrays(1, &m.vao);
                glDeleteBuffers(1, &m.vbo);
                glDeleteBuffers(1, &m.ebo);
            }
        glDeleteBuffers(1, &instanceBuffer);
        glDeleteFramebuffers(1, &shadowFbo);
        glDeleteTextures(1, &shadowTexture);
        glDeleteVertexArrays(1, &particleVao);
        glDeleteBuffers(1, &particleVbo);
        glDeleteBuffers(1, &particleEbo);
    }

    GpuMesh& Mesh(MeshKind kind, MeshDetail detail = MeshDetail::Full) {
        GpuMesh& m = (detail == MeshDetail::Full ? meshes : shadowMeshes)[static_cast<size_t>(kind)];
        if (!m.vao) Upload(m, BuildProceduralMesh(kind, detail));
        return m;
    }

    // A mesh made in code: uploaded on first use and again after it changes; dropped once unused.
    GpuMesh& Mesh(const engine::Mesh& shape) {
        CustomMesh& c = customMeshes[shape.id()];
        c.used = true;
        if (c.gpu.vao && c.version == shape.version()) return c.gpu;
        Release(c.gpu);
        Upload(c.gpu, DataOf(shape));
        c.version = shape.version();
        return c.gpu;
    }

    GpuMesh& Mesh(MeshKind kind, const engine::Mesh* custom, MeshDetail detail = MeshDetail::Full) {
        return custom ? Mesh(*custom) : Mesh(kind, detail);
    }

    void DropUnusedMeshes() {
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

    static MeshData DataOf(const engine::Mesh& shape) {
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
            data.indices.insert(data.indices.end(),
                                {static_cast<std::uint32_t>(a), static_cast<std::uint32_t>(b),
                                 static_cast<std::uint32_t>(c)});
        }
        return data;
    }

    static void Release(GpuMesh& m) {
        if (!m.vao) return;
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ebo);
        m = {};
    }

    void Upload(GpuMesh& m, const MeshData& data) {
        glGenVertexArrays(1, &m.vao);
        glBindVertexArray(m.vao);
        glGenBuffers(1, &m.vbo);
        glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(MeshVertex)),
                     data.vertices.data(), GL_STATIC_DRAW);
        glGenBuffers(1, &m.ebo);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ebo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(data.indices.size() * sizeof(std::uint32_t)),
                     data.indices.data(), GL_STATIC_DRAW);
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
    void PointInstances(size_t first) {
        glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
        const GLsizei stride = sizeof(Instance);
        const size_t base = first * sizeof(Instance);
        auto at = [&](size_t offset) { return reinterpret_cast<void*>(base + offset); };
        for (GLuint c = 0; c < 4; ++c)
            glVertexAttribPointer(3 + c, 4, GL_FLOAT, GL_FALSE, stride,
                                  at(offsetof(Instance, model) + c * 16));
        for (GLuint c = 0; c < 3; ++c)
            glVertexAttribPointer(7 + c, 3, GL_FLOAT, GL_FALSE, stride,
                                  at(offsetof(Instance, normal) + c * 12));
        glVertexAttribPointer(10, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(Instance, color)));
        glVertexAttribPointer(11, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(Instance, emission)));
    }

    void UploadInstances() {
        glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances.size() * sizeof(Instance)), nullptr,
                     GL_STREAM_DRAW);
        glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(instances.size() * sizeof(Instance)),
                        instances.data());
    }

    void BindTexture(const Texture2D* texture, int unit) {
        GlTextures::Bind(texture ? *texture : white, context, unit);
    }
};

SceneRenderer::SceneRenderer() : impl_(std::make_unique<Impl>()) {}
SceneRenderer::~SceneRenderer() = default;

std::unique_ptr<SceneRenderer> SceneRenderer::Create(std::uint64_t context, std::string* error) {
    std::unique_ptr<SceneRenderer> r(new SceneRenderer());
    Impl& m = *r->impl_;
    m.context = context;
    if (!m.lit.Build("lit", kLitVertex, kLitFragment, error)) return nullptr;
    if (!m.depth.Build("shadow depth", kDepthVertex, kDepthFragment, error)) return nullptr;
    if (!m.particle.Build("particle", kParticleVertex, kParticleFragment, error)) return nullptr;
    glGenBuffers(1, &m.instanceBuffer);

    glGenTextures(1, &m.shadowTexture);
    glBindTexture(GL_TEXTURE_2D, m.shadowTexture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, kShadowMapSize, kShadowMapSize, 0,
                 GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_BORDER);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_BORDER);
    const float border[4] = {1, 1, 1, 1};
    glTexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_BORDER_COLOR, border);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &m.shadowFbo);
    glBindFramebuffer(GL_FRAMEBUFFER, m.shadowFbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, m.shadowTexture, 0);
    glDrawBuffer(GL_NONE);
    glReadBuffer(GL_NONE);
    GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        if (error) *error = "shadow map framebuffer incomplete (status " + std::to_string(status) + ")";
        return nullptr;
    }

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

namespace {

// Light view-projection covering the camera's view out to distance, looking along the light.
glm::mat4 FitShadow(const CameraPose& cam, glm::vec3 lightDir, float distance) {
    float t = std::tan(glm::radians(std::clamp(cam.fieldOfView, 0.01f, 179.0f)) * 0.5f);
    float nearD = cam.nearClip, farD = std::max(std::min(cam.farClip, distance), nearD * 2.0f);
    std::array<glm::vec3, 8> corners;
    int k = 0;
    for (float d : {nearD, farD})
        for (float sx : {-1.0f, 1.0f})
            for (float sy : {-1.0f, 1.0f})
                corners[k++] =
                    cam.position + cam.rotation * glm::vec3(sx * t * cam.aspect * d, sy * t * d, d);
    glm::vec3 centre(0.0f);
    for (const glm::vec3& c : corners) centre += c / 8.0f;
    glm::vec3 up = std::abs(lightDir.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
    glm::mat4 view = glm::lookAt(centre - lightDir, centre, up);
    glm::vec3 lo(1e30f), hi(-1e30f);
    for (const glm::vec3& c : corners) {
        glm::vec3 v = glm::vec3(view * glm::vec4(c, 1.0f));
        lo = glm::min(lo, v);
        hi = glm::max(hi, v);
    }
    // Whole texels, so the map does not crawl as the camera moves.
    float texel = std::max(hi.x - lo.x, hi.y - lo.y) / kShadowMapSize;
    if (texel > 0.0f) {
        lo.x = std::floor(lo.x / texel) * texel;
        lo.y = std::floor(lo.y / texel) * texel;
        hi.x = std::ceil(hi.x / texel) * texel;
        hi.y = std::ceil(hi.y / texel) * texel;
    }
    // Casters between the light and the view still cast: reach far back towards the light.
    glm::mat4 proj = glm::ortho(lo.x, hi.x, lo.y, hi.y, -hi.z - 200.0f, -lo.z + 1.0f);
    return proj * view;
}

struct Group {
    MeshKind mesh;
    const Mesh* custom;
    const Texture2D* texture;
    size_t first;
    size_t count;
};

}  // namespace

void SceneRenderer::Draw(const SceneFrame& frame, int x, int y, int width, int height) {
    Impl& m = *impl_;
    stats_ = {};
    GpuResources::DeletePending(m.context);
    if (width <= 0 || height <= 0) return;

    CameraPose cam = frame.camera;
    cam.aspect = static_cast<float>(width) / static_cast<float>(height);
    glm::mat4 viewProj = CameraProjection(cam) * CameraView(cam);
    glm::vec3 camForward = cam.rotation * glm::vec3(0, 0, 1);

    // Opaque items grouped by mesh and picture; shadow casters by mesh alone.
    std::vector<size_t> opaque, transparent;
    for (size_t i = 0; i < frame.items.size(); ++i)
        (frame.items[i].blend == SurfaceBlend::Opaque ? opaque : transparent).push_back(i);
    std::sort(opaque.begin(), opaque.end(), [&](size_t a, size_t b) {
        const DrawItem &ia = frame.items[a], &ib = frame.items[b];
        if (ia.mesh != ib.mesh) return ia.mesh < ib.mesh;
        if (ia.customMesh != ib.customMesh) return std::less<const Mesh*>()(ia.customMesh, ib.customMesh);
        return std::less<const Texture2D*>()(ia.texture, ib.texture);
    });
    m.instances.clear();
    std::vector<Group> groups;
    for (size_t idx : opaque) {
        const DrawItem& it = frame.items[idx];
        if (groups.empty() || groups.back().mesh != it.mesh || groups.back().custom != it.customMesh ||
            groups.back().texture != it.texture)
            groups.push_back({it.mesh, it.customMesh, it.texture, m.instances.size(), 0});
        m.instances.push_back(MakeInstance(it));
        ++groups.back().count;
    }
    bool shadows = frame.light && frame.light->shadows && frame.light->shadowStrength > 0.0f;
    std::vector<Group> casters;
    if (shadows) {
        std::vector<size_t> cast;
        for (size_t i = 0; i < frame.items.size(); ++i)
            if (frame.items[i].castShadows && frame.items[i].blend == SurfaceBlend::Opaque) cast.push_back(i);
        std::stable_sort(cast.begin(), cast.end(), [&](size_t a, size_t b) {
            const DrawItem &ia = frame.items[a], &ib = frame.items[b];
            if (ia.mesh != ib.mesh) return ia.mesh < ib.mesh;
            return std::less<const Mesh*>()(ia.customMesh, ib.customMesh);
        });
        for (size_t idx : cast) {
            const DrawItem& it = frame.items[idx];
            if (casters.empty() || casters.back().mesh != it.mesh || casters.back().custom != it.customMesh)
                casters.push_back({it.mesh, it.customMesh, nullptr, m.instances.size(), 0});
            m.instances.push_back(MakeInstance(it));
            ++casters.back().count;
        }
    }
    // Transparent meshes far to near, each its own instance.
    std::sort(transparent.begin(), transparent.end(), [&](size_t a, size_t b) {
        float da = glm::dot(glm::vec3(frame.items[a].model[3]) - cam.position, camForward);
        float db = glm::dot(glm::vec3(frame.items[b].model[3]) - cam.position, camForward);
        return da > db;
    });
    size_t transparentFirst = m.instances.size();
    for (size_t idx : transparent) m.instances.push_back(MakeInstance(frame.items[idx]));
    m.UploadInstances();

    GLint targetFbo = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &targetFbo);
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

    glm::mat4 lightViewProj(1.0f);
    if (shadows && !casters.empty()) {
        lightViewProj = FitShadow(cam, glm::normalize(frame.light->direction), frame.shadowDistance);
        glBindFramebuffer(GL_FRAMEBUFFER, m.shadowFbo);
        glViewport(0, 0, kShadowMapSize, kShadowMapSize);
        glClear(GL_DEPTH_BUFFER_BIT);
        glEnable(GL_POLYGON_OFFSET_FILL);
        glPolygonOffset(2.0f, 4.0f);
        glDisable(GL_CULL_FACE);  // planes and quads cast from either side
        m.depth.Use();
        glUniformMatrix4fv(m.depth.Uniform("uLightViewProj"), 1, GL_FALSE, glm::value_ptr(lightViewProj));
        for (const Group& g : casters) {
            // Shadows are soft and small on screen; fewer sides halve the vertex work of this pass.
            GpuMesh& mesh = m.Mesh(g.mesh, g.custom, MeshDetail::Low);
            glBindVertexArray(mesh.vao);
            m.PointInstances(g.first);
            glDrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr,
                                    static_cast<GLsizei>(g.count));
            ++stats_.drawCalls;
        }
        glDisable(GL_POLYGON_OFFSET_FILL);
        glEnable(GL_CULL_FACE);
        glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(targetFbo));
    } else {
        shadows = false;
    }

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

    m.lit.Use();
    glUniformMatrix4fv(m.lit.Uniform("uViewProj"), 1, GL_FALSE, glm::value_ptr(viewProj));
    glUniformMatrix4fv(m.lit.Uniform("uLightViewProj"), 1, GL_FALSE, glm::value_ptr(lightViewProj));
    glUniform1i(m.lit.Uniform("uTexture"), 0);
    glUniform1i(m.lit.Uniform("uShadowMap"), 1);
    glUniform1i(m.lit.Uniform("uShadows"), shadows ? 1 : 0);
    glUniform1f(m.lit.Uniform("uShadowTexel"), 1.0f / kShadowMapSize);
    LightSetup light =
        frame.light.value_or(LightSetup{{0, -1, 0}, {0, 0, 0}, 0.0f, {0.6f, 0.6f, 0.6f}, false, 0});
    glm::vec3 dir =
        glm::length(light.direction) > 1e-6f ? glm::normalize(light.direction) : glm::vec3(0, -1, 0);
    glUniform3fv(m.lit.Uniform("uLightDir"), 1, glm::value_ptr(dir));
    glm::vec3 lightColor = light.color * light.intensity;
    glUniform3fv(m.lit.Uniform("uLightColor"), 1, glm::value_ptr(lightColor));
    glUniform3fv(m.lit.Uniform("uAmbient"), 1, glm::value_ptr(light.ambient));
    glUniform1f(m.lit.Uniform("uShadowStrength"), std::clamp(light.shadowStrength, 0.0f, 1.0f));
    // Offsetting the lookup along the normal by about a texel keeps surfaces from shadowing themselves.
    glUniform1f(m.lit.Uniform("uNormalOffset"), std::max(frame.shadowDistance, 1.0f) * 2.0f / kShadowMapSize);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, m.shadowTexture);

    glUniform1i(m.lit.Uniform("uLit"), 1);
    for (const Group& g : groups) {
        GpuMesh& mesh = m.Mesh(g.mesh, g.custom);
        glBindVertexArray(mesh.vao);
        m.BindTexture(g.texture, 0);
        // The lit flag is per item; items of a group share it in practice, so split only where it changes.
        size_t start = 0;
        while (start < g.count) {
            bool isLit = frame.items[opaque[g.first + start]].lit;
            size_t end = start;
            while (end < g.count && frame.items[opaque[g.first + end]].lit == isLit) ++end;
            glUniform1i(m.lit.Uniform("uLit"), isLit ? 1 : 0);
            m.PointInstances(g.first + start);
            glDrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr,
                                    static_cast<GLsizei>(end - start));
            ++stats_.drawCalls;
            start = end;
        }
        stats_.instances += static_cast<int>(g.count);
    }

    if (!transparent.empty()) {
        glEnable(GL_BLEND);
        glDepthMask(GL_FALSE);
        for (size_t i = 0; i < transparent.size(); ++i) {
            const DrawItem& it = frame.items[transparent[i]];
            if (it.blend == SurfaceBlend::Additive)
                glBlendFunc(GL_SRC_ALPHA, GL_ONE);
            else
                glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            // Flat pictures show from both sides, as sprites do.
            bool flat = !it.customMesh && (it.mesh == MeshKind::Quad || it.mesh == MeshKind::Plane);
            if (flat)
                glDisable(GL_CULL_FACE);
            else
                glEnable(GL_CULL_FACE);
            GpuMesh& mesh = m.Mesh(it.mesh, it.customMesh);
            glBindVertexArray(mesh.vao);
            m.PointInstances(transparentFirst + i);
            m.BindTexture(it.texture, 0);
            glUniform1i(m.lit.Uniform("uLit"), it.lit ? 1 : 0);
            glDrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr, 1);
            ++stats_.drawCalls;
            ++stats_.instances;
        }
        glEnable(GL_CULL_FACE);
    }

    if (!frame.particles.empty()) {
        glEnable(GL_BLEND);
        glDepthMask(GL_FALSE);
        glDisable(GL_CULL_FACE);
        m.particle.Use();
        glUniformMatrix4fv(m.particle.Uniform("uViewProj"), 1, GL_FALSE, glm::value_ptr(viewProj));
        glUniform1i(m.particle.Uniform("uTexture"), 0);
        glBindVertexArray(m.particleVao);
        glm::vec3 right = cam.rotation * glm::vec3(1, 0, 0), up = cam.rotation * glm::vec3(0, 1, 0);
        for (const ParticleDraw& pd : frame.particles) {
            if (pd.sprites.empty()) continue;
            std::vector<const ParticleSprite*> order;
            order.reserve(pd.sprites.size());
            for (const ParticleSprite& s : pd.sprites) order.push_back(&s);
            if (pd.blend == ParticleBlend::Alpha)
                std::sort(order.begin(), order.end(), [&](const ParticleSprite* a, const ParticleSprite* b) {
                    return glm::dot(a->position - cam.position, camForward) >
                           glm::dot(b->position - cam.position, camForward);
                });
            m.particleVertices.clear();
            for (const ParticleSprite* s : order) {
                float c = std::cos(s->rotation), sn = std::sin(s->rotation), h = s->size * 0.5f;
                glm::vec3 r = (right * c + up * sn) * h, u = (up * c - right * sn) * h;
                m.particleVertices.push_back({s->position - r - u, {0, 0}, s->color});
                m.particleVertices.push_back({s->position + r - u, {1, 0}, s->color});
                m.particleVertices.push_back({s->position + r + u, {1, 1}, s->color});
                m.particleVertices.push_back({s->position - r + u, {0, 1}, s->color});
            }
            size_t quads = order.size();
            if (quads > m.particleIndexCapacity) {
                std::vector<std::uint32_t> idx;
                idx.reserve(quads * 6);
                for (std::uint32_t q = 0; q < quads; ++q)
                    idx.insert(idx.end(), {4 * q, 4 * q + 1, 4 * q + 2, 4 * q, 4 * q + 2, 4 * q + 3});
                glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.particleEbo);
                glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                             static_cast<GLsizeiptr>(idx.size() * sizeof(std::uint32_t)), idx.data(),
                             GL_STATIC_DRAW);
                m.particleIndexCapacity = quads;
            }
            glBindBuffer(GL_ARRAY_BUFFER, m.particleVbo);
            glBufferData(GL_ARRAY_BUFFER,
                         static_cast<GLsizeiptr>(m.particleVertices.size() * sizeof(ParticleVertex)),
                         m.particleVertices.data(), GL_STREAM_DRAW);
            if (pd.blend == ParticleBlend::Additive)
                glBlendFunc(GL_SRC_ALPHA, GL_ONE);
            else
                glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            GlTextures::Bind(pd.texture ? *pd.texture : *m.softDot, m.context, 0);
            glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(quads * 6), GL_UNSIGNED_INT, nullptr);
            ++stats_.drawCalls;
            stats_.particles += static_cast<int>(quads);
        }
        glEnable(GL_CULL_FACE);
    }

    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    m.DropUnusedMeshes();
}

}  // namespace engine::internal
