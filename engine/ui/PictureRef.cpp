#include "engine/ui/PictureRef.h"

#include <filesystem>
#include <system_error>

#include "engine/core/Application.h"
#include "engine/core/AssetStore.h"
#include "engine/core/Fields.h"
#include "engine/render/GeneratedPictures.h"

namespace engine {

void ReadScalar(const nlohmann::json& j, PictureRef& out, internal::ReadContext& ctx,
                const std::string& path) {
    if (j.is_null()) {
        out = PictureRef();
        return;
    }
    std::string file;
    internal::ReadScalar(j, file, ctx, path);
    if (GeneratedPictures::Knows(file)) {
        out = PictureRef(file);
        return;
    }
    std::string full = Application::Current().assets().Resolve(file, ctx.file(), path);
    std::error_code ec;
    if (!std::filesystem::is_regular_file(full, ec)) ctx.Fail(path, "no picture at \"" + file + "\"");
    out = PictureRef(file);
}

nlohmann::json WriteScalar(const PictureRef& picture) {
    return picture ? nlohmann::json(picture.path()) : nlohmann::json(nullptr);
}

}  // namespace engine
