#include "engine/render/ModelSnapshot.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/mat3x3.hpp>
#include <glm/mat4x4.hpp>
#include <glm/matrix.hpp>
#include <limits>
#include <map>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ProceduralMesh.h"
#include "engine/render/RenderItems.h"
#include "engine/render/Texture2D.h"

namespace engine {
namespace {
constexpr int kSupersample = 2;  // samples per pixel along each axis, for smooth edges
constexpr float kAmbient = 0.5f;
constexpr float kDiffuse = 0.62f;

struct Vertex {
    glm::vec3 view;  // x right, y up, z away from the eye
    glm::vec3 normal;
};

struct Triangles {
    std::vector<Vertex> vertices;
    std::vector<std::uint32_t> indices;
    glm::vec3 colour;
};

struct View {
    glm::vec3 right, up, forward;  // forward points from the eye into the scene
    glm::vec3 toLight;
};

View MakeView(const ModelSnapshot::Options& o) {
    float yaw = glm::radians(o.yaw), pitch = glm::radians(o.pitch);
    // The eye sits in front of the model (+z), turned by yaw and raised by pitch; it looks back at it.
    glm::vec3 eye{std::sin(yaw) * std::cos(pitch), std::sin(pitch), std::cos(yaw) * std::cos(pitch)};
    View v;
    v.forward = -eye;
    v.right = glm::normalize(glm::cross(glm::vec3(0, 1, 0), v.forward));
    v.up = glm::cross(v.forward, v.right);
    v.toLight = glm::normalize(eye + v.up * 0.9f - v.right * 0.5f);
    return v;
}

// The root's own flag does not count: a hidden tree (a template's, say) is drawn all the same.
bool ShownUnder(const GameObject& root, const GameObject& object) {
    for (const Transform* t = &object.transform(); t; t = t->parent()) {
        if (&t->gameObject() == &root) return true;
        if (!t->gameObject().activeSelf()) return false;
    }
    return false;
}

std::vector<Triangles> Collect(const GameObject& root, const View& view,
                               const ModelSnapshot::Recolour& recolour) {
    std::map<MeshKind, internal::MeshData> builtIn;
    glm::mat4 toRoot = internal::ToGlm(root.transform().worldToLocalMatrix());
    std::vector<Triangles> out;
    for (MeshRenderer* r : root.GetComponentsInChildren<MeshRenderer>(true)) {
        if (!ShownUnder(root, r->gameObject())) continue;
        const Material* m = r->sharedMaterial.get();
        if (m && m->renderMode != MaterialRenderMode::Opaque) continue;
        Color base = m ? m->color : Color::white();
        if (recolour) base = recolour(*r, base);
        Triangles t;
        t.colour = {base.r, base.g, base.b};
        if (m) t.colour += glm::vec3(m->emissionColor.r, m->emissionColor.g, m->emissionColor.b) * 0.5f;
        glm::mat4 model = toRoot * internal::ToGlm(r->transform().localToWorldMatrix());
        glm::mat3 normals = glm::transpose(glm::inverse(glm::mat3(model)));
        auto add = [&](glm::vec3 p, glm::vec3 n) {
            glm::vec3 w = glm::vec3(model * glm::vec4(p, 1.0f));
            glm::vec3 wn = normals * n;
            float len = glm::length(wn);
            wn = len > 1e-8f ? wn / len : glm::vec3(0, 1, 0);
            t.vertices.push_back(
                {{glm::dot(w, view.right), glm::dot(w, view.up), glm::dot(w, view.forward)}, wn});
        };
        if (const std::shared_ptr<Mesh>& custom = r->shownMesh()) {
            for (size_t i = 0; i < custom->vertices.size(); ++i) {
                Vector3 p = custom->vertices[i];
                Vector3 n = i < custom->normals.size() ? custom->normals[i] : Vector3(0, 1, 0);
                add({p.x, p.y, p.z}, {n.x, n.y, n.z});
            }
            for (int i : custom->triangles)
                if (i >= 0 && static_cast<size_t>(i) < custom->vertices.size())
                    t.indices.push_back(static_cast<std::uint32_t>(i));
            t.indices.resize(t.indices.size() / 3 * 3);
        } else {
            auto found = builtIn.find(r->mesh);
            if (found == builtIn.end())
                found = builtIn.emplace(r->mesh, internal::BuildProceduralMesh(r->mesh)).first;
            for (const internal::MeshVertex& v : found->second.vertices) add(v.position, v.normal);
            t.indices = found->second.indices;
        }
        if (!t.indices.empty()) out.push_back(std::move(t));
    }
    return out;
}

// Picture pixels per view unit and the view point at the picture's centre.
struct Frame {
    float scale = 1.0f;
    glm::vec2 centre{0.0f};
};

Frame FrameOf(const std::vector<Triangles>& parts, const ModelSnapshot::Options& o, int pixels) {
    float top = -std::numeric_limits<float>::max(), bottom = std::numeric_limits<float>::max();
    for (const Triangles& t : parts)
        for (const Vertex& v : t.vertices) {
            top = std::max(top, v.view.y);
            bottom = std::min(bottom, v.view.y);
        }
    Frame f;
    if (top < bottom) return f;
    float fraction = std::clamp(o.visibleFraction, 0.05f, 1.0f);
    float low = top - (top - bottom) * fraction;
    float left = std::numeric_limits<float>::max(), right = -std::numeric_limits<float>::max();
    for (const Triangles& t : parts)
        for (const Vertex& v : t.vertices)
            if (v.view.y >= low) {
                left = std::min(left, v.view.x);
                right = std::max(right, v.view.x);
            }
    float extent = std::max({top - low, right - left, 1e-4f});
    float usable = static_cast<float>(pixels) * (1.0f - 2.0f * std::clamp(o.margin, 0.0f, 0.45f));
    f.scale = usable / extent;
    f.centre = {(left + right) * 0.5f, (top + low) * 0.5f};
    return f;
}

struct Raster {
    int size;
    std::vector<float> depth;
    std::vector<glm::vec4> colour;  // premultiplied
    explicit Raster(int s)
        : size(s),
          depth(static_cast<size_t>(s) * s, std::numeric_limits<float>::max()),
          colour(static_cast<size_t>(s) * s, glm::vec4(0.0f)) {}
};

float Edge(glm::vec2 a, glm::vec2 b, glm::vec2 p) {
    return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
}

void DrawTriangle(Raster& r, const std::array<glm::vec3, 3>& s, const std::array<glm::vec3, 3>& n,
                  glm::vec3 colour, const View& view) {
    glm::vec2 a(s[0]), b(s[1]), c(s[2]);
    float area = Edge(a, b, c);
    // The eye looks along +z with x right and y up, so a face turned to it runs clockwise on the picture.
    if (area >= -1e-9f) return;
    int x0 = std::max(0, static_cast<int>(std::floor(std::min({a.x, b.x, c.x}))));
    int x1 = std::min(r.size - 1, static_cast<int>(std::ceil(std::max({a.x, b.x, c.x}))));
    int y0 = std::max(0, static_cast<int>(std::floor(std::min({a.y, b.y, c.y}))));
    int y1 = std::min(r.size - 1, static_cast<int>(std::ceil(std::max({a.y, b.y, c.y}))));
    glm::vec3 lightInView{glm::dot(view.toLight, view.right), glm::dot(view.toLight, view.up),
                          glm::dot(view.toLight, view.forward)};
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            glm::vec2 p(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
            float w0 = Edge(b, c, p) / area, w1 = Edge(c, a, p) / area, w2 = Edge(a, b, p) / area;
            if (w0 < 0.0f || w1 < 0.0f || w2 < 0.0f) continue;
            float z = w0 * s[0].z + w1 * s[1].z + w2 * s[2].z;
            size_t i = static_cast<size_t>(y) * r.size + x;
            if (z >= r.depth[i]) continue;
            r.depth[i] = z;
            glm::vec3 normal = w0 * n[0] + w1 * n[1] + w2 * n[2];
            float len = glm::length(normal);
            normal = len > 1e-8f ? normal / len : glm::vec3(0, 0, -1);
            float light = kAmbient + kDiffuse * std::max(0.0f, glm::dot(normal, lightInView));
            r.colour[i] = glm::vec4(glm::min(colour * light, glm::vec3(1.0f)), 1.0f);
        }
}

void Rasterize(Raster& r, const std::vector<Triangles>& parts, const Frame& f, const View& view) {
    float half = static_cast<float>(r.size) * 0.5f;
    for (const Triangles& t : parts) {
        std::vector<glm::vec3> screen(t.vertices.size());
        std::vector<glm::vec3> normals(t.vertices.size());
        for (size_t i = 0; i < t.vertices.size(); ++i) {
            const Vertex& v = t.vertices[i];
            screen[i] = {(v.view.x - f.centre.x) * f.scale + half, (v.view.y - f.centre.y) * f.scale + half,
                         v.view.z};
            normals[i] = {glm::dot(v.normal, view.right), glm::dot(v.normal, view.up),
                          glm::dot(v.normal, view.forward)};
        }
        for (size_t k = 0; k + 2 < t.indices.size(); k += 3) {
            std::uint32_t i0 = t.indices[k], i1 = t.indices[k + 1], i2 = t.indices[k + 2];
            DrawTriangle(r, {screen[i0], screen[i1], screen[i2]}, {normals[i0], normals[i1], normals[i2]},
                         t.colour, view);
        }
    }
}

std::vector<glm::vec4> Downsample(const Raster& r, int size) {
    std::vector<glm::vec4> out(static_cast<size_t>(size) * size, glm::vec4(0.0f));
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            glm::vec4 sum(0.0f);
            for (int sy = 0; sy < kSupersample; ++sy)
                for (int sx = 0; sx < kSupersample; ++sx)
                    sum +=
                        r.colour[static_cast<size_t>(y * kSupersample + sy) * r.size + x * kSupersample + sx];
            out[static_cast<size_t>(y) * size + x] = sum / static_cast<float>(kSupersample * kSupersample);
        }
    return out;
}

// Puts the rim under the model: every pixel within `width` of a covered one gets the outline colour.
void AddOutline(std::vector<glm::vec4>& px, int size, float width, Color c) {
    if (width <= 0.0f || c.a <= 0.0f) return;
    int reach = static_cast<int>(std::ceil(width));
    std::vector<float> rim(px.size(), 0.0f);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            float best = 0.0f;
            for (int dy = -reach; dy <= reach; ++dy)
                for (int dx = -reach; dx <= reach; ++dx) {
                    int nx = x + dx, ny = y + dy;
                    if (nx < 0 || ny < 0 || nx >= size || ny >= size) continue;
                    float d = std::sqrt(static_cast<float>(dx * dx + dy * dy));
                    float fall = std::clamp(width + 0.5f - d, 0.0f, 1.0f);
                    best = std::max(best, px[static_cast<size_t>(ny) * size + nx].a * fall);
                }
            rim[static_cast<size_t>(y) * size + x] = best * c.a;
        }
    for (size_t i = 0; i < px.size(); ++i) {
        glm::vec4 under(c.r * rim[i], c.g * rim[i], c.b * rim[i], rim[i]);
        px[i] = px[i] + under * (1.0f - px[i].a);
    }
}

void MaskCircle(std::vector<glm::vec4>& px, int size) {
    float r = static_cast<float>(size) * 0.5f;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            float d = std::hypot(static_cast<float>(x) + 0.5f - r, static_cast<float>(y) + 0.5f - r);
            px[static_cast<size_t>(y) * size + x] *= std::clamp(r - 0.5f - d, 0.0f, 1.0f);
        }
}

std::uint8_t Byte(float v) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}
}  // namespace

std::shared_ptr<Texture2D> ModelSnapshot::Draw(const GameObject& root, const Options& options,
                                               const Recolour& recolour) {
    const int size = std::clamp(options.size, 16, 2048);
    View view = MakeView(options);
    std::vector<Triangles> parts = Collect(root, view, recolour);
    Raster raster(size * kSupersample);
    Rasterize(raster, parts, FrameOf(parts, options, raster.size), view);
    std::vector<glm::vec4> px = Downsample(raster, size);
    AddOutline(px, size, options.outline, options.outlineColor);
    Color bg = options.background;
    for (glm::vec4& p : px) p = p + glm::vec4(bg.r * bg.a, bg.g * bg.a, bg.b * bg.a, bg.a) * (1.0f - p.a);
    if (options.circle) MaskCircle(px, size);
    auto picture = std::make_shared<Texture2D>(size, size, Texture2D::Pixel{0, 0, 0, 0});
    std::vector<Texture2D::Pixel> pixels(px.size());
    for (size_t i = 0; i < px.size(); ++i) {
        float a = px[i].a;
        glm::vec3 straight = a > 1e-5f ? glm::vec3(px[i]) / a : glm::vec3(0.0f);
        pixels[i] = {Byte(straight.r), Byte(straight.g), Byte(straight.b), Byte(a)};
    }
    picture->SetPixels(std::move(pixels));
    return picture;
}

}  // namespace engine
