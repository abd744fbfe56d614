#include "engine/render/LitPrograms.h"

#include "engine/render/SceneBatcher.h"

namespace engine::internal {
namespace {

// Per-copy colour and emission are flat: the same on every vertex, so nothing to interpolate.
const char* kLitVertex = R"(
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
layout(location = 11) in vec3 aEmission;
uniform mat4 uViewProj;
flat out vec4 vColor;
flat out vec3 vEmission;
#ifdef TEXTURED
out vec2 vUv;
#endif
#ifdef LIT
out vec3 vNormal;
#endif
#ifdef SHADOWED
uniform mat4 uLightToTexture;
uniform float uNormalOffset;
out vec3 vShadowPos;
#endif
void main() {
    vec4 world = mat4(aModel0, aModel1, aModel2, aModel3) * vec4(aPosition, 1.0);
    vColor = aColor;
    vEmission = aEmission;
#ifdef TEXTURED
    vUv = aUv;
#endif
#ifdef LIT
    vNormal = normalize(mat3(aNormal0, aNormal1, aNormal2) * aNormal);
#endif
#ifdef SHADOWED
    // The light's projection is orthographic, so w stays 1.
    vShadowPos = (uLightToTexture * vec4(world.xyz + vNormal * uNormalOffset, 1.0)).xyz;
#endif
    gl_Position = uViewProj * world;
}
)";

const char* kLitFragment = R"(
flat in vec4 vColor;
flat in vec3 vEmission;
out vec4 fragColor;
#ifdef TEXTURED
in vec2 vUv;
uniform sampler2D uTexture;
#endif
#ifdef LIT
in vec3 vNormal;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
#endif
#ifdef SHADOWED
in vec3 vShadowPos;
uniform sampler2DShadow uShadowMap;
uniform float uShadowStrength;
uniform vec2 uShadowLimit;
float Shadow() {
    vec3 p = vShadowPos;
    if (p.z >= 1.0 || p.x < 0.0 || p.y < 0.0 || p.x > uShadowLimit.x || p.y > uShadowLimit.y) return 1.0;
    // One lookup: the comparison's linear filter blends the four texels around it, and a texel of the
    // fitted map is smaller than a pixel. Four offset lookups looked the same and cost the software
    // renderer a fifth of its frame.
    float lit = texture(uShadowMap, p);
    return mix(1.0, lit, uShadowStrength);
}
#endif
void main() {
    vec4 albedo = vColor;
#ifdef TEXTURED
    albedo *= texture(uTexture, vUv);
#endif
    vec3 color = albedo.rgb;
#ifdef LIT
    vec3 n = normalize(gl_FrontFacing ? vNormal : -vNormal);
    float diffuse = max(dot(n, -uLightDir), 0.0);
#ifdef SHADOWED
    diffuse *= Shadow();
#endif
    // A little more ambient from above than below, so shapes read without direct light.
    vec3 ambient = uAmbient * (0.85 + 0.15 * n.y);
    color = albedo.rgb * (ambient + uLightColor * diffuse);
#endif
    fragColor = vec4(color + vEmission, albedo.a);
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

std::string Header(std::uint8_t variant) {
    std::string h = "#version 330 core\n";
    if (variant & LitVariant::kTextured) h += "#define TEXTURED\n";
    if (variant & (LitVariant::kLit | LitVariant::kShadowed)) h += "#define LIT\n";
    if (variant & LitVariant::kShadowed) h += "#define SHADOWED\n";
    return h;
}

}  // namespace

bool LitPrograms::Build(std::string* error) {
    if (!depth_.program.Build("shadow depth", kDepthVertex, kDepthFragment, error)) return false;
    depth_.lightViewProj = depth_.program.Uniform("uLightViewProj");
    return true;
}

LitPrograms::Lit* LitPrograms::Get(std::uint8_t variant, std::string* error) {
    Lit& l = lit_[variant % lit_.size()];
    if (l.tried) return l.ok ? &l : nullptr;
    l.tried = true;
    std::string header = Header(variant);
    std::string vertex = header + kLitVertex, fragment = header + kLitFragment;
    if (!l.program.Build("lit " + std::to_string(variant), vertex.c_str(), fragment.c_str(), error))
        return nullptr;
    GlProgram& p = l.program;
    l.viewProj = p.Uniform("uViewProj");
    l.lightToTexture = p.Uniform("uLightToTexture");
    l.normalOffset = p.Uniform("uNormalOffset");
    l.texture = p.Uniform("uTexture");
    l.shadowMap = p.Uniform("uShadowMap");
    l.lightDir = p.Uniform("uLightDir");
    l.lightColor = p.Uniform("uLightColor");
    l.ambient = p.Uniform("uAmbient");
    l.shadowStrength = p.Uniform("uShadowStrength");
    l.shadowLimit = p.Uniform("uShadowLimit");
    l.ok = true;
    return &l;
}

}  // namespace engine::internal
