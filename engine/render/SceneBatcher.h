#pragma once
#include <cstdint>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <vector>

#include "engine/render/MeshKind.h"
#include "engine/render/ProceduralMesh.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/ShadowScreenMask.h"

namespace engine {
class Mesh;
class Texture2D;
}  // namespace engine

namespace engine::internal {

struct ShadowFit;

// Bits that pick one of the scene shader's variants.
struct LitVariant {
    static constexpr std::uint8_t kTextured = 1;  // multiplies by a picture
    static constexpr std::uint8_t kLit = 2;       // takes the light; else shows its colour as it is
    static constexpr std::uint8_t kShadowed = 4;  // lit and darkened where the shadow map says so
    static constexpr int kCount = 8;
};

// What the instance attributes of one drawn copy hold.
struct InstanceData {
    float model[16];
    float normal[9];  // inverse transpose of the model's upper 3 x 3
    float color[4];
    float emission[3];
};
static_assert(sizeof(InstanceData) == 32 * sizeof(float));

// One instanced draw: count copies of a mesh from instances [first, first + count).
struct InstanceRun {
    MeshKind mesh = MeshKind::Box;
    const Mesh* custom = nullptr;  // drawn instead of `mesh` when set
    MeshDetail detail = MeshDetail::Full;
    std::uint8_t variant = 0;  // LitVariant bits
    SurfaceBlend blend = SurfaceBlend::Opaque;
    const Texture2D* texture = nullptr;
    bool closed =
        false;          // shadow casters: a closed mesh turned the right way out, whose far side never shows
    bool wide = false;  // shadowed copies over much of the screen: the shadow mask says where to look
    std::uint32_t first = 0;
    std::uint32_t count = 0;
};

struct BatchView {
    glm::mat4 viewProjection{1.0f};
    glm::vec3 cameraPosition{0.0f};
    glm::vec3 cameraForward{0.0f, 0.0f, 1.0f};
    float pixelsAtUnitDepth = 1.0f;  // screen pixels a metre spans one metre in front of the camera [> 0]
    int width = 1, height = 1;       // of the viewport [pixels, > 0]
    bool shadows = false;            // the frame's light casts shadows
};

// Sorts one frame's draw items into instanced runs. Items outside the view are left out unless they
// cast a shadow into it; round meshes take fewer sides when they are small on screen; shadowed items
// over a quarter of the screen or more are wide, and keep runs of their own. Opaque runs are
// grouped by mesh, detail, shader variant and picture, near to far within a group; shadow casters are
// runs over the same instances, one per mesh and detail; transparent runs go far to near, merged only
// where neighbours share everything. The buffers live from frame to frame, so a steady scene allocates
// nothing. The runs and instances are valid until the next Begin.
class SceneBatcher {
public:
    // First step: what the camera sees, and the box around the shadow receivers among it.
    void Begin(const std::vector<DrawItem>& items, const BatchView& view);
    bool hasReceivers() const { return receiversMin_.x <= receiversMax_.x; }
    const glm::vec3& receiversMin() const { return receiversMin_; }
    const glm::vec3& receiversMax() const { return receiversMax_; }

    // Second step: the casters that reach the shadow map (none without one), whose near end this moves
    // out to the casters, then the runs and instances.
    void Finish(ShadowFit* shadow);

    const std::vector<InstanceData>& instances() const { return instances_; }
    const std::vector<InstanceRun>& opaque() const { return opaque_; }
    const std::vector<InstanceRun>& transparent() const { return transparent_; }
    const std::vector<InstanceRun>& casters() const { return casters_; }
    // Where the casters' shadows may fall; meaningful while some run is wide.
    const ShadowScreenMask& shadowMask() const { return mask_; }
    int culled() const { return culled_; }    // items neither seen nor casting into the map
    int visible() const { return visible_; }  // copies the scene pass draws

private:
    struct Entry {
        std::uint64_t key = 0;
        const Mesh* custom = nullptr;
        const Texture2D* texture = nullptr;
        float depth = 0.0f;  // along the view, of the item's origin [m]
        std::uint32_t item = 0;
        glm::vec3 min{0.0f}, max{0.0f};             // world box
        MeshDetail detail = MeshDetail::Full;       // in the scene pass
        MeshDetail shadowDetail = MeshDetail::Low;  // in the shadow map
        bool visible = false;
        bool mayCast = false;
        bool casts = false;
        bool closed = false;  // a built-in closed mesh, not mirrored
        bool wide = false;    // a shadowed receiver over much of the screen
        std::uint8_t variant = 0;
    };
    void SortEntries();
    void FillInstances();
    void GroupRuns();

    const std::vector<DrawItem>* items_ = nullptr;
    std::vector<Entry> opaqueEntries_, transparentEntries_;
    std::vector<InstanceData> instances_;
    std::vector<InstanceRun> opaque_, transparent_, casters_;
    ShadowScreenMask mask_;
    BatchView view_;
    glm::vec3 receiversMin_{0.0f}, receiversMax_{0.0f};
    int culled_ = 0, visible_ = 0;
};

}  // namespace engine::internal
