#pragma once
#include <cstddef>
#include <memory>
#include <string>

#include "engine/core/Asset.h"

namespace engine {

// A file under assets/ that is not a JSON data asset (a table, a word list): its bytes, unchanged.
// Loaded like any asset, once per Application; a field of type AssetRef<TextAsset> names its path.
class TextAsset final : public Asset {
public:
    // Larger files are a load error rather than a surprise in memory.
    static constexpr std::size_t kMaxBytes = std::size_t{256} << 20;

    std::string text;

    // Reads `fullPath` for the asset `path`. A missing file is a LoadError naming the referrer and its JSON
    // path (or `path` when read directly); a file too large or unreadable names `path`.
    static std::unique_ptr<TextAsset> ReadFile(const std::string& fullPath, const std::string& path,
                                               const std::string& referrer, const std::string& jsonPath);
};

}  // namespace engine
