#include "engine/render/GlTextures.h"

#include <epoxy/gl.h>

#include <memory>

#include "engine/render/GpuResources.h"
#include "engine/render/Texture2D.h"

namespace engine::internal {

void GlTextures::Bind(const Texture2D& texture, std::uint64_t context, int unit) {
    glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
    GpuTexture* gpu = texture.gpu();
    if (!gpu || gpu->context != context) {
        auto fresh = std::make_unique<GpuTexture>();
        fresh->context = context;
        glGenTextures(1, &fresh->name);
        glBindTexture(GL_TEXTURE_2D, fresh->name);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        texture.SetGpu(std::move(fresh));
        gpu = texture.gpu();
    } else {
        glBindTexture(GL_TEXTURE_2D, gpu->name);
    }
    if (gpu->version != texture.version()) {
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        if (texture.width() > 0 && texture.height() > 0) {
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture.width(), texture.height(), 0, GL_RGBA,
                         GL_UNSIGNED_BYTE, texture.GetPixels().data());
        } else {
            const unsigned char white[4] = {255, 255, 255, 255};
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
        }
        gpu->version = texture.version();
    }
}

}  // namespace engine::internal
