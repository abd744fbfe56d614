#include "engine/render/GlTextures.h"

#include <epoxy/gl.h>

#include <memory>

#include "engine/render/GpuResources.h"
#include "engine/render/Texture2D.h"

namespace engine::internal {

std::size_t GlTextures::bytesUploaded_ = 0;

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
    Texture2D::Upload upload = texture.PendingUpload(gpu->version);
    if (upload.kind == Texture2D::Upload::Kind::None) return;
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (upload.kind == Texture2D::Upload::Kind::Part) {
        const Texture2D::Region& r = upload.region;
        // Rows of the rectangle are picked out of the whole picture's rows.
        glPixelStorei(GL_UNPACK_ROW_LENGTH, texture.width());
        glTexSubImage2D(GL_TEXTURE_2D, 0, r.x, r.y, r.width, r.height, GL_RGBA, GL_UNSIGNED_BYTE,
                        texture.GetPixels().data() + static_cast<size_t>(r.y) * texture.width() + r.x);
        glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    } else if (texture.width() > 0 && texture.height() > 0) {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture.width(), texture.height(), 0, GL_RGBA,
                     GL_UNSIGNED_BYTE, texture.GetPixels().data());
    } else {
        const unsigned char white[4] = {255, 255, 255, 255};
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    }
    bytesUploaded_ += upload.bytes();
    gpu->version = texture.version();
    texture.MarkUploaded();
}

}  // namespace engine::internal
