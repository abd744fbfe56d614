#pragma once
#include <cstdint>

namespace engine {
class Texture2D;
}

namespace engine::internal {

class GlTextures {
public:
    // Binds the texture to the unit, uploading it first if this context has no current copy.
    static void Bind(const Texture2D& texture, std::uint64_t context, int unit);
};

}  // namespace engine::internal
