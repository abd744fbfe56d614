#include "engine/render/PictureCache.h"

#include <filesystem>

#include "engine/core/Log.h"
#include "engine/render/GeneratedPictures.h"
#include "engine/render/RenderService.h"
#include "engine/render/Texture2D.h"

namespace engine {

std::shared_ptr<Texture2D> PictureCache::Find(const std::string& name) {
    if (name.empty()) return nullptr;
    auto it = pictures_.find(name);
    if (it != pictures_.end()) return it->second;
    if (auto maker = makers_.find(name); maker != makers_.end()) {
        std::shared_ptr<Texture2D> made = maker->second ? maker->second() : nullptr;
        makers_.erase(maker);
        if (!made) Log::Error("Picture '" + name + "' could not be made");
        return pictures_[name] = made;
    }
    std::shared_ptr<Texture2D> picture = GeneratedPictures::Make(name);
    if (picture) return pictures_[name] = picture;
    std::filesystem::path path = std::filesystem::path(name).lexically_normal();
    if (path.is_absolute() || (!path.empty() && *path.begin() == "..")) {
        Log::Error("Picture '" + name + "' is outside the asset folder");
    } else {
        std::string error;
        picture = Texture2D::LoadFromFile((std::filesystem::path(assetDir_) / path).string(), &error);
        if (!picture) Log::Error("Picture '" + name + "': " + error);
    }
    pictures_[name] = picture;
    return picture;
}

void PictureCache::Add(const std::string& name, std::shared_ptr<Texture2D> picture) {
    pictures_[name] = std::move(picture);
}

void PictureCache::AddMaker(const std::string& name, Maker maker) {
    if (!Has(name)) makers_[name] = std::move(maker);
}

std::shared_ptr<Texture2D> PictureCache::Get(const std::string& name) {
    RenderService* r = RenderService::CurrentOrNull();
    return r ? r->pictures().Find(name) : nullptr;
}

void PictureCache::Register(const std::string& name, std::shared_ptr<Texture2D> picture) {
    if (RenderService* r = RenderService::CurrentOrNull()) r->pictures().Add(name, std::move(picture));
}

void PictureCache::RegisterMaker(const std::string& name, Maker maker) {
    if (RenderService* r = RenderService::CurrentOrNull()) r->pictures().AddMaker(name, std::move(maker));
}

}  // namespace engine
