#include "engine/render/GlProgram.h"

#include <epoxy/gl.h>

#include <vector>

namespace engine::internal {
namespace {
std::string InfoLog(GLuint object, bool program) {
    GLint length = 0;
    if (program)
        glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
    else
        glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    std::vector<char> log(static_cast<size_t>(std::max(length, 1)));
    if (program)
        glGetProgramInfoLog(object, length, nullptr, log.data());
    else
        glGetShaderInfoLog(object, length, nullptr, log.data());
    return std::string(log.data());
}

GLuint Compile(GLenum type, const char* source, const std::string& name, std::string* error) {
    GLuint shader = glCreateShader(type);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        if (error)
            *error = "shader '" + name + "' (" + (type == GL_VERTEX_SHADER ? "vertex" : "fragment") +
                     ") does not compile: " + InfoLog(shader, false);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}
}  // namespace

GlProgram::~GlProgram() {
    if (program_) glDeleteProgram(program_);
}

bool GlProgram::Build(const std::string& name, const char* vertexSource, const char* fragmentSource,
                      std::string* error) {
    GLuint vs = Compile(GL_VERTEX_SHADER, vertexSource, name, error);
    if (!vs) return false;
    GLuint fs = Compile(GL_FRAGMENT_SHADER, fragmentSource, name, error);
    if (!fs) {
        glDeleteShader(vs);
        return false;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        if (error) *error = "shader '" + name + "' does not link: " + InfoLog(program, true);
        glDeleteProgram(program);
        return false;
    }
    if (program_) glDeleteProgram(program_);
    program_ = program;
    uniforms_.clear();
    return true;
}

void GlProgram::Use() const { glUseProgram(program_); }

int GlProgram::Uniform(const char* uniformName) {
    auto it = uniforms_.find(uniformName);
    if (it != uniforms_.end()) return it->second;
    int location = glGetUniformLocation(program_, uniformName);
    uniforms_.emplace(uniformName, location);
    return location;
}

}  // namespace engine::internal
