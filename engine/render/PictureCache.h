#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>

namespace engine {

class Texture2D;

// Pictures by name for one Application: files under assets/ decoded on first use, and pictures made
// in code under names of their own, either given whole or as a maker that runs the first time the
// picture is drawn (headless runs, which draw nothing, never pay for it). A picture that cannot be read
// logs one error and stays missing.
class PictureCache {
public:
    explicit PictureCache(std::string assetDir) : assetDir_(std::move(assetDir)) {}

    std::shared_ptr<Texture2D> Find(const std::string& name);
    void Add(const std::string& name, std::shared_ptr<Texture2D> picture);
    using Maker = std::function<std::shared_ptr<Texture2D>()>;
    // Keeps the first maker given for a name; a name already drawn keeps its picture.
    void AddMaker(const std::string& name, Maker maker);
    bool Has(const std::string& name) const { return pictures_.count(name) || makers_.count(name); }

    // The running Application's cache.
    static std::shared_ptr<Texture2D> Get(const std::string& name);
    static void Register(const std::string& name, std::shared_ptr<Texture2D> picture);
    static void RegisterMaker(const std::string& name, Maker maker);

private:
    std::string assetDir_;
    std::map<std::string, std::shared_ptr<Texture2D>> pictures_;
    std::map<std::string, Maker> makers_;
};

}  // namespace engine
