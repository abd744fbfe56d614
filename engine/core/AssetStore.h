#pragma once
#include <map>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
namespace internal {

// The assets of one Application: data assets and templates, each loaded once; the build list of scenes.
class AssetStore {
public:
    explicit AssetStore(std::string assetDir);
    ~AssetStore();
    const std::string& dir() const { return dir_; }
    // A path under the asset folder; LoadError when it leaves the folder.
    std::string Resolve(const std::string& path, const std::string& referrer,
                        const std::string& jsonPath) const;
    nlohmann::json ReadJson(const std::string& path, const std::string& referrer,
                            const std::string& jsonPath) const;

    Asset* Load(const std::string& path, const std::string& referrer, const std::string& jsonPath);
    // `asInstance`: the template is copied into the object being built, so it must be complete: one that
    // is still being built (a template inside itself, directly or through others) is a LoadError naming
    // the cycle. A field may refer to a template that is still being built.
    GameObject* LoadTemplate(const std::string& path, const std::string& referrer,
                             const std::string& jsonPath, bool asInstance = false);
    // An asset made in code (tests, generated content); lives as long as the store.
    template <class T>
    T* Create(const std::string& name = "") {
        auto a = std::make_unique<T>();
        a->name = name;
        T* raw = a.get();
        made_.push_back(std::move(a));
        return raw;
    }

    const std::vector<std::string>& buildScenes();
    int pendingScene = -1;
    std::string pendingScenePath;
    std::string lastLoadError;
    // A data file read when the Application started (layers.json) that cannot be used: every scene load
    // fails with it, as a broken build.json does.
    std::string startupError;
    // Templates inside templates, at most this deep.
    static constexpr size_t kMaxTemplateNesting = 32;

private:
    std::string dir_;
    std::map<std::string, std::unique_ptr<Asset>> assets_;
    std::map<std::string, Ref<GameObject>> templates_;
    std::set<std::string> loadingAssets_;
    std::vector<std::string> buildingTemplates_;  // outermost first
    std::vector<std::unique_ptr<Asset>> made_;
    std::vector<std::string> build_;
    bool buildLoaded_ = false;
};

}  // namespace internal
}  // namespace engine
