#pragma once
#include <string>
#include <unordered_map>

namespace engine::internal {

// A linked vertex + fragment shader pair. Needs a current GL context.
class GlProgram {
public:
    GlProgram() = default;
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    // Returns false and sets error with the compiler's log, naming the shader.
    bool Build(const std::string& name, const char* vertexSource, const char* fragmentSource,
               std::string* error);
    void Use() const;
    int Uniform(const char* uniformName);
    unsigned id() const { return program_; }

private:
    unsigned program_ = 0;
    std::unordered_map<std::string, int> uniforms_;
};

}  // namespace engine::internal
