#pragma once
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#include "engine/core/Application.h"
#include "engine/core/SceneManager.h"
#include "support/TestFolder.h"

// A scratch asset folder for a test that writes the scenes and files it loads; it goes with the test.
// A fixture keeps one as a member and hands Options() to its Application.
class AssetFolder {
public:
    explicit AssetFolder(const std::string& prefix) : path_(TestFolder(prefix)) {
        std::filesystem::create_directories(path_);
    }
    ~AssetFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    AssetFolder(const AssetFolder&) = delete;
    AssetFolder& operator=(const AssetFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    engine::ApplicationOptions Options() const {
        engine::ApplicationOptions o;
        o.assetDir = path_.string();
        return o;
    }
    // Writes the bytes to `file` under the folder, making the folders on its way.
    void Write(const std::string& file, const std::string& bytes) const {
        std::filesystem::create_directories((path_ / file).parent_path());
        std::ofstream(path_ / file, std::ios::binary) << bytes;
    }
    void Copy(const std::filesystem::path& from, const std::string& file) const {
        std::filesystem::create_directories((path_ / file).parent_path());
        std::filesystem::copy_file(from, path_ / file, std::filesystem::copy_options::overwrite_existing);
    }
    // Writes the text as the scene `file` and loads it.
    bool LoadScene(const std::string& text, const std::string& file = "scene.json") const {
        Write(file, text);
        return engine::SceneManager::LoadSceneFileNow(file);
    }

private:
    std::filesystem::path path_;
};
