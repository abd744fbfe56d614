#include "engine/render/SceneBatcher.h"

#include <algorithm>
#include <glm/geometric.hpp>
#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <glm/matrix.hpp>

#include "engine/render/Frustum.h"
#include "engine/render/Mesh.h"
#include "engine/render/ShadowFit.h"

namespace engine::internal {
namespace {

// Three quarters of a pixel off the true outline does not show at the phone's resolution (side by side
// with a third of a pixel, the pictures differ only in edge pixels) and takes a third of the late match's
// triangles off the software renderer: twelve sides do up to 22 pixels of radius, ten up to 15. Six sides
// would do below 5.6 pixels, but thin shapes such as swords then lose whole pixels, so that detail is kept
// for shadows, whose edges the filter spreads over two texels or more anyway: two texels off there.
constexpr float kOutlineErrorPixels = 0.75f;
constexpr float kShadowOutlineErrorPixels = 2.0f;
// A shadowed receiver over this share of the screen is drawn in parts, looking the shadow map up only
// where a shadow may fall: the ground, mostly.
constexpr float kWideShare = 0.25f;

// Radius on screen of a round mesh [pixels]; 0 for shapes with one detail, huge at the camera.
float ScreenRadius(const DrawItem& item, float depth, const BatchView& view) {
    if (item.customMesh || !HasDetailLevels(item.mesh)) return 0.0f;
    if (depth <= 1e-3f) return 1e30f;
    float across = std::max(glm::length(glm::vec3(item.model[0])), glm::length(glm::vec3(item.model[2])));
    // Cylinders and cones are straight along y; spheres and capsules curve that way too.
    if (item.mesh == MeshKind::Sphere || item.mesh == MeshKind::Capsule)
        across = std::max(across, glm::length(glm::vec3(item.model[1])));
    return 0.5f * across * view.pixelsAtUnitDepth / depth;
}

MeshBounds CustomBounds(const Mesh& mesh) {
    if (mesh.vertices.empty()) return {};
    MeshBounds b{glm::vec3(1e30f), glm::vec3(-1e30f)};
    for (const Vector3& v : mesh.vertices) {
        b.min = glm::min(b.min, glm::vec3(v.x, v.y, v.z));
        b.max = glm::max(b.max, glm::vec3(v.x, v.y, v.z));
    }
    return b;
}

void WorldBounds(const DrawItem& item, glm::vec3& min, glm::vec3& max) {
    MeshBounds local = item.customMesh ? CustomBounds(*item.customMesh) : LocalBounds(item.mesh);
    glm::vec3 centre = glm::vec3(item.model * glm::vec4((local.min + local.max) * 0.5f, 1.0f));
    glm::vec3 half = (local.max - local.min) * 0.5f;
    glm::vec3 reach(0.0f);
    for (int c = 0; c < 3; ++c) reach += glm::abs(glm::vec3(item.model[c])) * half[c];
    min = centre - reach;
    max = centre + reach;
}

// What one draw shares: everything but the copies.
struct DrawKey {
    MeshKind mesh;
    const Mesh* custom;
    MeshDetail detail;
    std::uint8_t variant;
    const Texture2D* texture;
    SurfaceBlend blend;
    bool closed = false;
    bool wide = false;
};

bool SameDraw(const InstanceRun& run, const DrawKey& k) {
    return run.mesh == k.mesh && run.custom == k.custom && run.detail == k.detail &&
           run.variant == k.variant && run.texture == k.texture && run.blend == k.blend &&
           run.closed == k.closed && run.wide == k.wide;
}

// Extends the last run by one copy at instance `index`, or starts a new one.
void AddToRuns(std::vector<InstanceRun>& runs, std::uint32_t index, const DrawKey& k) {
    if (!runs.empty()) {
        InstanceRun& last = runs.back();
        if (last.first + last.count == index && SameDraw(last, k)) {
            ++last.count;
            return;
        }
    }
    runs.push_back({k.mesh, k.custom, k.detail, k.variant, k.blend, k.texture, k.closed, k.wide, index, 1});
}

}  // namespace

void SceneBatcher::Begin(const std::vector<DrawItem>& items, const BatchView& view) {
    items_ = &items;
    view_ = view;
    opaqueEntries_.clear();
    transparentEntries_.clear();
    culled_ = 0;
    receiversMin_ = glm::vec3(1e30f);
    receiversMax_ = glm::vec3(-1e30f);
    Frustum frustum(view.viewProjection);
    for (std::uint32_t i = 0; i < items.size(); ++i) {
        const DrawItem& it = items[i];
        Entry e;
        e.item = i;
        e.custom = it.customMesh;
        e.texture = it.texture;
        WorldBounds(it, e.min, e.max);
        e.visible = frustum.Intersects(e.min, e.max);
        bool opaque = it.blend == SurfaceBlend::Opaque;
        e.mayCast = view.shadows && opaque && it.castShadows;
        if (!e.visible && !e.mayCast) {
            ++culled_;
            continue;
        }
        e.depth = glm::dot(glm::vec3(it.model[3]) - view.cameraPosition, view.cameraForward);
        float radius = ScreenRadius(it, e.depth, view);
        // Meshes with one detail come back with no radius.
        e.detail = radius > 0.0f ? DetailFor(radius, kOutlineErrorPixels, MeshDetail::Low) : MeshDetail::Full;
        e.shadowDetail =
            radius > 0.0f ? DetailFor(radius, kShadowOutlineErrorPixels, MeshDetail::Tiny) : MeshDetail::Full;
        if (e.visible && view.shadows && it.lit && it.receiveShadows) {
            receiversMin_ = glm::min(receiversMin_, e.min);
            receiversMax_ = glm::max(receiversMax_, e.max);
        }
        (opaque ? opaqueEntries_ : transparentEntries_).push_back(e);
    }
}

void SceneBatcher::Finish(ShadowFit* shadow) {
    bool anyCaster = false;
    for (Entry& e : opaqueEntries_) {
        if (!e.mayCast || !shadow) continue;
        glm::vec3 lightMin, lightMax;
        shadow->LightBounds(e.min, e.max, lightMin, lightMax);
        e.casts = shadow->Covers(lightMin, lightMax);
        if (!e.casts) continue;
        shadow->zNear = std::max(shadow->zNear, lightMax.z + 1.0f);
        // A mirrored copy turns its faces inside out.
        const DrawItem& it = (*items_)[e.item];
        e.closed = !e.custom && IsClosed(it.mesh) && glm::determinant(glm::mat3(it.model)) > 0.0f;
        anyCaster = true;
    }
    // Items that only cast, and cast nothing into the map, are left out.
    culled_ += static_cast<int>(
        std::erase_if(opaqueEntries_, [](const Entry& e) { return !e.visible && !e.casts; }));
    const bool shadowed = shadow && anyCaster;
    if (shadowed) {
        mask_.Reset(view_.width, view_.height, view_.viewProjection, *shadow, receiversMin_.y);
        for (const Entry& e : opaqueEntries_)
            if (e.casts) mask_.AddCaster(e.min, e.max);
    }
    for (std::vector<Entry>* list : {&opaqueEntries_, &transparentEntries_})
        for (Entry& e : *list) {
            const DrawItem& it = (*items_)[e.item];
            e.variant = static_cast<std::uint8_t>(
                (it.texture ? LitVariant::kTextured : 0) | (it.lit ? LitVariant::kLit : 0) |
                (shadowed && it.lit && it.receiveShadows ? LitVariant::kShadowed : 0));
            e.wide = list == &opaqueEntries_ && (e.variant & LitVariant::kShadowed) && e.visible &&
                     mask_.ScreenShare(e.min, e.max) >= kWideShare;
            e.key = static_cast<std::uint64_t>(e.wide) << 11 | static_cast<std::uint64_t>(it.mesh) << 12 |
                    static_cast<std::uint64_t>(e.casts) << 9 |
                    static_cast<std::uint64_t>(e.shadowDetail) << 7 |
                    static_cast<std::uint64_t>(e.detail) << 5 | static_cast<std::uint64_t>(e.visible) << 4 |
                    static_cast<std::uint64_t>(e.variant);
        }
    SortEntries();
    FillInstances();
    GroupRuns();
}

void SceneBatcher::SortEntries() {
    // Casters of one mesh and detail end up side by side, and so do copies that draw alike.
    std::sort(opaqueEntries_.begin(), opaqueEntries_.end(), [](const Entry& a, const Entry& b) {
        // The mesh's kind and wideness sit in the key's top bits; a mesh made in code goes right under them.
        if (a.key >> 11 != b.key >> 11) return a.key < b.key;
        if (a.custom != b.custom) return std::less<const Mesh*>()(a.custom, b.custom);
        if (a.key != b.key) return a.key < b.key;
        if (a.texture != b.texture) return std::less<const Texture2D*>()(a.texture, b.texture);
        if (a.depth != b.depth) return a.depth < b.depth;
        return a.item < b.item;
    });
    std::sort(transparentEntries_.begin(), transparentEntries_.end(), [](const Entry& a, const Entry& b) {
        if (a.depth != b.depth) return a.depth > b.depth;
        return a.item < b.item;
    });
}

void SceneBatcher::FillInstances() {
    instances_.clear();
    for (const std::vector<Entry>* list : {&opaqueEntries_, &transparentEntries_})
        for (const Entry& e : *list) {
            const DrawItem& it = (*items_)[e.item];
            InstanceData& in = instances_.emplace_back();
            std::copy_n(glm::value_ptr(it.model), 16, in.model);
            glm::mat3 n = glm::inverseTranspose(glm::mat3(it.model));
            std::copy_n(glm::value_ptr(n), 9, in.normal);
            std::copy_n(glm::value_ptr(it.color), 4, in.color);
            std::copy_n(glm::value_ptr(it.emission), 3, in.emission);
        }
}

void SceneBatcher::GroupRuns() {
    opaque_.clear();
    transparent_.clear();
    casters_.clear();
    visible_ = 0;
    std::uint32_t index = 0;
    for (const Entry& e : opaqueEntries_) {
        const DrawItem& it = (*items_)[e.item];
        if (e.visible) {
            AddToRuns(
                opaque_, index,
                {it.mesh, e.custom, e.detail, e.variant, e.texture, SurfaceBlend::Opaque, false, e.wide});
            ++visible_;
        }
        if (e.casts)
            AddToRuns(casters_, index,
                      {it.mesh, e.custom, e.shadowDetail, 0, nullptr, SurfaceBlend::Opaque, e.closed});
        ++index;
    }
    for (const Entry& e : transparentEntries_) {
        const DrawItem& it = (*items_)[e.item];
        if (e.visible) {
            AddToRuns(transparent_, index, {it.mesh, e.custom, e.detail, e.variant, e.texture, it.blend});
            ++visible_;
        }
        ++index;
    }
}

}  // namespace engine::internal
