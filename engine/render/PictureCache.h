#pragma once
#include <map>
#include <memory>
#include <string>

namespace engine {

class Texture2D;

// Pictures by name for one Application: files under assets/ decoded on first use, and pictures made
// in code under names of their own. A picture that cannot be read logs one error and stays missing.
class PictureCache {
public:
    explicit PictureCache(std::string assetDir) : assetDir_(std::move(assetDir)) {}

    std::shared_ptr<Texture2D> Find(const std::string& name);
    void Add(const std::string& name, std::shared_ptr<Texture2D> picture);

    // The running Application's cache.
    static std::shared_ptr<Texture2D> Get(const std::string& name);
    static void Register(const std::string& name, std::shared_ptr<Texture2D> picture);

private:
    std::string assetDir_;
    std::map<std::string, std::shared_ptr<Texture2D>> pictures_;
};

}  // namespace engine
