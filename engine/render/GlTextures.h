#pragma once
#include <cstddef>
#include <cstdint>

namespace engine {
class Texture2D;
}

namespace engine::internal {

class GlTextures {
public:
    // Binds the texture to the unit, uploading first what this context's copy lacks: the whole picture,
    // or only the rectangles changed since its last upload.
    static void Bind(const Texture2D& texture, std::uint64_t context, int unit);
    // Pixel bytes sent to the GPU since the process started, for measurements.
    static std::size_t bytesUploaded() { return bytesUploaded_; }

private:
    static std::size_t bytesUploaded_;
};

}  // namespace engine::internal
