#pragma once
#include <filesystem>

namespace engine {

// Where the game keeps its files on this device (the store, captures): the persistentDataPath.
class DataFolder {
public:
    static constexpr const char* kAppFolder = "lanesiege";

    // The override when given (from --data-dir), else $XDG_DATA_HOME/lanesiege (when that is an absolute
    // path), else $HOME/.local/share/lanesiege. Creates the folder (when `create`) and returns it as an
    // absolute path. Throws std::runtime_error naming the folder when it cannot be created.
    static std::filesystem::path Resolve(const std::filesystem::path& overrideFolder = {},
                                         bool create = true);
};

}  // namespace engine
