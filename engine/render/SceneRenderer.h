#pragma once
#include <cstdint>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/render/CameraMath.h"
#include "engine/render/MeshKind.h"
#include "engine/render/ParticleSimulation.h"

namespace engine {
class Mesh;
class Texture2D;
}  // namespace engine

namespace engine::internal {

enum class SurfaceBlend { Opaque, Alpha, Additive };

struct DrawItem {
    MeshKind mesh = MeshKind::Box;
    const Mesh* customMesh = nullptr;  // drawn instead of `mesh` when set; must outlive the Draw call
    glm::mat4 model{1.0f};
    glm::vec4 color{1.0f};
    glm::vec3 emission{0.0f};
    const Texture2D* texture = nullptr;  // must outlive the Draw call
    SurfaceBlend blend = SurfaceBlend::Opaque;
    bool lit = true;
    bool castShadows = true;
    bool receiveShadows = true;
};

struct ParticleSprite {
    glm::vec3 position;
    float size;
    float rotation;
    glm::vec4 color;
};

struct ParticleDraw {
    std::vector<ParticleSprite> sprites;
    ParticleBlend blend = ParticleBlend::Additive;
    const Texture2D* texture = nullptr;  // none: a soft round dot
};

struct LightSetup {
    glm::vec3 direction{0.0f, -1.0f, 0.0f};  // the way the light travels
    glm::vec3 color{1.0f};
    float intensity = 1.0f;
    glm::vec3 ambient{0.35f};
    bool shadows = true;
    float shadowStrength = 1.0f;
};

struct SceneFrame {
    CameraPose camera;
    glm::vec4 background{0.0f, 0.0f, 0.0f, 1.0f};
    bool clearColor = true;  // clears depth too
    bool clearDepth = true;
    std::optional<LightSetup> light;  // none: ambient light only
    float shadowDistance = 80.0f;     // shadows are drawn this far from the camera
    std::vector<DrawItem> items;
    std::vector<ParticleDraw> particles;
};

struct RenderStats {
    int drawCalls = 0;        // every draw: shadow map, scene, particles, interface
    int instances = 0;        // mesh copies drawn in the scene pass
    int particles = 0;        // sprites drawn
    int culled = 0;           // items left out: outside the view and casting nothing into it
    int shadowCasters = 0;    // mesh copies drawn into the shadow map
    int shadowTexels = 0;     // width x height of the part of the shadow map in use
    int triangles = 0;        // drawn in the scene pass, before culling by the rasterizer
    int shadowTriangles = 0;  // drawn into the shadow map
};

// Forward renderer for one GL context, in passes: batching (culling, detail, instanced runs), the
// shadow map of one directional light fitted to the view, opaque meshes, transparent meshes back to
// front, then billboarded particles. Buffers are kept between frames.
class SceneRenderer {
public:
    static std::unique_ptr<SceneRenderer> Create(std::uint64_t context, std::string* error);
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    // Draws into the bound framebuffer's viewport rectangle, in pixels.
    void Draw(const SceneFrame& frame, int x, int y, int width, int height);
    const RenderStats& stats() const { return stats_; }

private:
    SceneRenderer();
    struct Impl;
    std::unique_ptr<Impl> impl_;
    RenderStats stats_;
};

}  // namespace engine::internal
