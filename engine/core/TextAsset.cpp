/*
 * Loads a whole file into a TextAsset, checking its size before allocating and reporting each
 * failure as a LoadError.
 */
#include "engine/core/TextAsset.h"

#include <filesystem>
#include <fstream>
#include <system_error>

#include "engine/core/LoadError.h"

namespace engine {

std::unique_ptr<TextAsset> TextAsset::ReadFile(const std::string& fullPath, const std::string& path,
                                               const std::string& referrer, const std::string& jsonPath) {
    namespace fs = std::filesystem;
    // The error_code overload reports a missing file through ec instead of throwing a
    // filesystem_error.
    std::error_code ec;
    auto size = fs::file_size(fullPath, ec);
    if (ec) throw LoadError(referrer.empty() ? path : referrer, jsonPath, "cannot open \"" + path + "\"");
    if (size > kMaxBytes)
        throw LoadError(path, "",
                        "text asset of " + std::to_string(size) + " bytes is larger than the limit of " +
                            std::to_string(kMaxBytes));
    // Binary mode keeps line endings untranslated, so the byte count can match the size on disk.
    std::ifstream in(fullPath, std::ios::binary);
    if (!in) throw LoadError(path, "", "cannot open \"" + path + "\"");
    auto asset = std::make_unique<TextAsset>();
    asset->text.resize(static_cast<std::size_t>(size));
    in.read(asset->text.data(), static_cast<std::streamsize>(size));
    // A file that shrank after the size query is refused, not kept with zeros at its end.
    if (static_cast<std::uintmax_t>(in.gcount()) != size)
        throw LoadError(path, "", "could not read all of \"" + path + "\"");
    asset->path = path;
    // For "tables/words.txt" the name is "words".
    asset->name = fs::path(path).stem().string();
    return asset;
}

}  // namespace engine
