#pragma once
#include <nlohmann/json_fwd.hpp>
#include <string>

namespace engine {

namespace internal {
class ReadContext;
}

// A picture file (PNG, JPEG, ...) by its path under assets/. Data files give the path as text; the
// loader checks that the file is there, the renderer decodes it when it first draws it.
class PictureRef {
public:
    PictureRef() = default;
    explicit PictureRef(std::string path) : path_(std::move(path)) {}
    const std::string& path() const { return path_; }
    explicit operator bool() const { return !path_.empty(); }
    bool operator==(const PictureRef&) const = default;

private:
    std::string path_;
};

// Field visitor support (found by argument-dependent lookup from engine/core/Fields.h).
void ReadScalar(const nlohmann::json& j, PictureRef& out, internal::ReadContext& ctx,
                const std::string& path);
nlohmann::json WriteScalar(const PictureRef& picture);

}  // namespace engine
