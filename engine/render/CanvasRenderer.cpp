#include "engine/render/CanvasRenderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <glm/gtc/type_ptr.hpp>

#include "engine/render/Canvas2D.h"
#include "engine/render/GlProgram.h"
#include "engine/render/GlTextures.h"

namespace engine::internal {
namespace {
const char* kVertex = R"(#version 330 core
layout(location = 0) in vec4 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uPixelsToClip;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = uPixelsToClip * aPosition;
}
)";

const char* kFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() { fragColor = vColor * texture(uTexture, vUv); }
)";
}  // namespace

struct CanvasRenderer::Impl {
    std::uint64_t context = 0;
    GlProgram program;
    GLuint vao = 0, vbo = 0, ebo = 0;
    Texture2D white{1, 1};
    ~Impl() {
        glDeleteVertexArrays(1, &vao);
        glDeleteBuffers(1, &vbo);
        glDeleteBuffers(1, &ebo);
    }
};

CanvasRenderer::CanvasRenderer() : impl_(std::make_unique<Impl>()) {}
CanvasRenderer::~CanvasRenderer() = default;

std::unique_ptr<CanvasRenderer> CanvasRenderer::Create(std::uint64_t context, std::string* error) {
    std::unique_ptr<CanvasRenderer> r(new CanvasRenderer());
    Impl& m = *r->impl_;
    m.context = context;
    if (!m.program.Build("canvas", kVertex, kFragment, error)) return nullptr;
    glGenVertexArrays(1, &m.vao);
    glBindVertexArray(m.vao);
    glGenBuffers(1, &m.vbo);
    glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
    glGenBuffers(1, &m.ebo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ebo);
    using V = Canvas2D::Vertex;
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, sizeof(V),
                          reinterpret_cast<void*>(offsetof(V, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(V), reinterpret_cast<void*>(offsetof(V, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(V), reinterpret_cast<void*>(offsetof(V, color)));
    glBindVertexArray(0);
    return r;
}

void CanvasRenderer::Draw(const Canvas2D& canvas, int width, int height) {
    drawCalls_ = 0;
    if (canvas.empty() || width <= 0 || height <= 0) return;
    Impl& m = *impl_;
    glViewport(0, 0, width, height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);

    m.program.Use();
    // Pixels (homogeneous) to clip space: x' = 2x/W - w, y' = 2y/H - w.
    glm::mat4 toClip(1.0f);
    toClip[0][0] = 2.0f / static_cast<float>(width);
    toClip[1][1] = 2.0f / static_cast<float>(height);
    toClip[3][0] = -1.0f;
    toClip[3][1] = -1.0f;
    glUniformMatrix4fv(m.program.Uniform("uPixelsToClip"), 1, GL_FALSE, glm::value_ptr(toClip));
    glUniform1i(m.program.Uniform("uTexture"), 0);

    glBindVertexArray(m.vao);
    glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
    glBufferData(GL_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(canvas.vertices().size() * sizeof(Canvas2D::Vertex)),
                 canvas.vertices().data(), GL_STREAM_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(canvas.indices().size() * sizeof(std::uint32_t)),
                 canvas.indices().data(), GL_STREAM_DRAW);

    for (const Canvas2D::Batch& b : canvas.batches()) {
        if (b.count == 0) continue;
        if (b.clipped) {
            int x0 = static_cast<int>(std::floor(b.clip.x)), y0 = static_cast<int>(std::floor(b.clip.y));
            int x1 = static_cast<int>(std::ceil(b.clip.x + b.clip.width));
            int y1 = static_cast<int>(std::ceil(b.clip.y + b.clip.height));
            if (x1 <= x0 || y1 <= y0) continue;
            glEnable(GL_SCISSOR_TEST);
            glScissor(x0, y0, x1 - x0, y1 - y0);
        } else {
            glDisable(GL_SCISSOR_TEST);
        }
        GlTextures::Bind(b.texture ? *b.texture : m.white, m.context, 0);
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(b.count), GL_UNSIGNED_INT,
                       reinterpret_cast<void*>(static_cast<uintptr_t>(b.first) * sizeof(std::uint32_t)));
        ++drawCalls_;
    }
    glDisable(GL_SCISSOR_TEST);
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

}  // namespace engine::internal
