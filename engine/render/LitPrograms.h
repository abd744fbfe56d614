#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "engine/render/GlProgram.h"

namespace engine::internal {

// The scene's shader in each of its variants (see LitVariant), built on first use, and the depth-only
// shader of the shadow map. Instance attributes come at the locations SceneRenderer binds. Needs the
// GL context current; owned by one SceneRenderer.
class LitPrograms {
public:
    struct Lit {
        GlProgram program;
        bool tried = false;
        bool ok = false;
        int viewProj = -1, lightToTexture = -1, normalOffset = -1, texture = -1, shadowMap = -1;
        int lightDir = -1, lightColor = -1, ambient = -1, shadowStrength = -1;
        int shadowLimit = -1;
    };
    struct Depth {
        GlProgram program;
        int lightViewProj = -1;
    };

    // Builds the depth shader; false with the compiler's log in error.
    bool Build(std::string* error);
    // The variant, built now if it has not been; null (with the reason in error, once) when it does not
    // compile.
    Lit* Get(std::uint8_t variant, std::string* error);
    Depth& depth() { return depth_; }

private:
    std::array<Lit, 8> lit_;
    Depth depth_;
};

}  // namespace engine::internal
