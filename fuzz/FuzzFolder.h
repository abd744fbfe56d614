#pragma once
// The asset folder a fuzz target writes its input into: one per process, under the temp directory, with
// the real assets linked in beside the fuzzed file so that it may refer to them.
#include <stdlib.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <memory>
#include <string>
#include <system_error>

#include "engine/core/Application.h"
#include "engine/core/Log.h"

namespace fuzz {

class FuzzFolder {
public:
    // Links every top-level entry of the real assets except those in `own`, which the target writes.
    explicit FuzzFolder(std::initializer_list<const char*> own) {
        engine::Log::SetTerminalEnabled(false);
        std::string pattern = (std::filesystem::temp_directory_path() / "lanesiege-fuzz-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) std::abort();
        root_ = pattern;
        assets_ = root_ / "assets";
        std::filesystem::create_directories(assets_);
        for (const auto& entry : std::filesystem::directory_iterator(LANESIEGE_ASSET_DIR)) {
            std::string name = entry.path().filename().string();
            bool mine = false;
            for (const char* o : own) mine = mine || name == o;
            if (mine) continue;
            std::filesystem::create_symlink(entry.path(), assets_ / name);
        }
        for (const char* o : own) {
            std::filesystem::path p = assets_ / o;
            if (p.has_extension()) continue;
            std::filesystem::create_directories(p);
        }
    }
    ~FuzzFolder() {
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }

    const std::filesystem::path& assets() const { return assets_; }
    std::filesystem::path data() const { return root_ / "data"; }

    void Write(const std::string& assetPath, const uint8_t* bytes, size_t size) const {
        std::ofstream out(assets_ / assetPath, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes), static_cast<std::streamsize>(size));
    }

    // An Application on this folder that reads no store and writes none.
    std::unique_ptr<engine::Application> NewApplication() const {
        engine::ApplicationOptions o;
        o.assetDir = assets_.string();
        o.dataDir = data().string();
        o.readOnlyStore = true;
        return std::make_unique<engine::Application>(o);
    }

private:
    std::filesystem::path root_;
    std::filesystem::path assets_;
};

}  // namespace fuzz
