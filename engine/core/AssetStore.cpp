/*
 * Finds, parses and caches the files of the asset folder. Data assets and templates are looked up
 * by path first, and only a miss reads the disk, so repeated loads share one object. Both kinds
 * track what is being loaded, to catch files that contain themselves, but they differ on
 * references: an asset is cached only once fully read, a template as soon as its root object
 * exists. Failures throw, mostly as errors naming the file and the place in it.
 */
#include "engine/core/AssetStore.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/Application.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/JsonFile.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/TextAsset.h"
#include "engine/core/World.h"

namespace engine {
namespace internal {

namespace {
namespace fs = std::filesystem;
}  // namespace

AssetStore::AssetStore(std::string assetDir) : dir_(std::move(assetDir)) {}
AssetStore::~AssetStore() = default;

// Looks at the path's text alone: empty and absolute paths are refused, and so is one with a ".."
// part, even "units/../a.json", which would end up inside. The error names the referring file when
// there is one, since that is where the path is written.
std::string AssetStore::Resolve(const std::string& path, const std::string& referrer,
                                const std::string& jsonPath) const {
    fs::path rel(path);
    bool escapes = rel.is_absolute() || path.empty();
    for (const auto& part : rel)
        if (part == "..") escapes = true;
    if (escapes)
        throw LoadError(referrer.empty() ? path : referrer, jsonPath,
                        "asset path \"" + path + "\" must stay inside assets/");
    return (fs::path(dir_) / rel).string();
}

json AssetStore::ReadJson(const std::string& path, const std::string& referrer,
                          const std::string& jsonPath) const {
    std::string full = Resolve(path, referrer, jsonPath);
    std::error_code ec;
    // Checked apart because on some platforms a folder opens as a stream without an error and only
    // fails when read.
    if (fs::is_directory(full, ec))
        throw LoadError(referrer.empty() ? path : referrer, jsonPath,
                        "\"" + path + "\" is a folder, not a file");
    std::ifstream in(full);
    if (!in) throw LoadError(referrer.empty() ? path : referrer, jsonPath, "cannot open \"" + path + "\"");
    std::stringstream ss;
    ss << in.rdbuf();
    return JsonFile::Parse(ss.str(), path);
}

Asset* AssetStore::Load(const std::string& path, const std::string& referrer, const std::string& jsonPath) {
    if (auto it = assets_.find(path); it != assets_.end()) return it->second.get();
    // The path is in this set only while its fields are being read. If a.json refers to b.json and
    // b.json back to a.json, the second request for a.json ends here instead of recursing without
    // end.
    if (loadingAssets_.count(path)) throw LoadError(path, "", "asset refers to itself through its fields");
    // The extension alone decides: anything but ".json" is kept as text and needs no "type".
    if (fs::path(path).extension() != ".json") {
        std::unique_ptr<TextAsset> text =
            TextAsset::ReadFile(Resolve(path, referrer, jsonPath), path, referrer, jsonPath);
        Asset* raw = text.get();
        assets_[path] = std::move(text);
        return raw;
    }
    json j = ReadJson(path, referrer, jsonPath);
    ReadContext ctx(path);
    if (!j.is_object() || !j.contains("type") || !j["type"].is_string())
        ctx.Fail("type", "an asset file needs \"type\"");
    std::string typeName = j["type"].get<std::string>();
    const AssetType* type = FindAssetType(typeName);
    if (!type) ctx.Fail("type", "unknown asset type \"" + typeName + "\"");
    std::unique_ptr<Asset> asset = type->create();
    asset->path = path;
    asset->name = fs::path(path).stem().string();
    loadingAssets_.insert(path);
    try {
        type->read(*asset, j, ctx, "");
    } catch (...) {
        // Without this, the next try at the same path would report a reference to itself instead
        // of the real error.
        loadingAssets_.erase(path);
        throw;
    }
    loadingAssets_.erase(path);
    Asset* raw = asset.get();
    // Stored only after a full read, so a failed load leaves no half-filled asset in the cache.
    assets_[path] = std::move(asset);
    return raw;
}

GameObject* AssetStore::LoadTemplate(const std::string& path, const std::string& referrer,
                                     const std::string& jsonPath, bool asInstance) {
    // The list holds the templates now being built, outermost first, so the cycle starts at the
    // match. With a.json and b.json open, an instance of a.json inside b.json reports "a.json ->
    // b.json -> a.json".
    auto building = std::find(buildingTemplates_.begin(), buildingTemplates_.end(), path);
    if (asInstance && building != buildingTemplates_.end()) {
        std::string cycle;
        for (auto it = building; it != buildingTemplates_.end(); ++it) cycle += *it + " -> ";
        throw LoadError(referrer.empty() ? path : referrer, jsonPath, "template cycle: " + cycle + path);
    }
    // A plain field reference may get a template here that is still being filled in. An entry
    // whose object is gone counts as a miss and is built anew.
    if (auto it = templates_.find(path); it != templates_.end() && it->second) return it->second.get();
    // Limits how many templates are open at once, not how many are loaded: with 32 being built,
    // one more inside them fails.
    if (buildingTemplates_.size() >= kMaxTemplateNesting)
        throw LoadError(referrer.empty() ? path : referrer, jsonPath,
                        "templates nested more than " + std::to_string(kMaxTemplateNesting) + " deep");
    json j = ReadJson(path, referrer, jsonPath);
    World& world = Application::Current().world();
    ReadContext ctx(path);
    GameObject* root = nullptr;
    // Must be matched by EndBuild on both ways out, the normal one and the catch below.
    world.BeginBuild();
    buildingTemplates_.push_back(path);
    try {
        if (!j.is_object()) ctx.Fail("", "a template file holds one object");
        if (j.contains("template")) {
            ctx.Fail("template",
                     "a template cannot be an instance of another template; list it as a child instead");
        }
        // Registered before its fields are read, so the template may refer to itself.
        root = world.NewObject(fs::path(path).stem().string(), nullptr, true);
        templates_[path] = root;
        ReadTemplateBody(*root, j, ctx);
        // Still inside the try, so a reference that can't be resolved discards the whole template.
        ctx.ResolvePending();
    } catch (...) {
        // Undoes each step taken so far, so a later load starts afresh. The cache entry goes
        // before the object it points to is destroyed.
        buildingTemplates_.pop_back();
        world.EndBuild();
        templates_.erase(path);
        if (root) world.DestroyNow(root);
        throw;
    }
    buildingTemplates_.pop_back();
    world.EndBuild();
    return root;
}

// The list is read on the first call, not at construction, so a run that never asks for it needs
// no build.json.
const std::vector<std::string>& AssetStore::buildScenes() {
    if (!buildLoaded_) {
        buildLoaded_ = true;
        json j = ReadJson("build.json", "", "");
        ReadContext ctx("build.json");
        if (!j.is_object() || !j.contains("scenes") || !j["scenes"].is_array())
            ctx.Fail("scenes", "expected a list of scene paths");
        for (size_t i = 0; i < j["scenes"].size(); ++i) {
            std::string s;
            ReadScalar(j["scenes"][i], s, ctx, JoinIndex("scenes", i));
            build_.push_back(s);
        }
    }
    return build_;
}

// Lets callers such as LoadAsset reach the store without knowing its type. An Application must be
// running, as Current() asserts.
Asset* LoadAssetFile(const std::string& path, const std::string& referrerFile, const std::string& jsonPath) {
    return Application::Current().assets().Load(path, referrerFile, jsonPath);
}

GameObject* LoadTemplateFile(const std::string& path, const std::string& referrerFile,
                             const std::string& jsonPath) {
    return Application::Current().assets().LoadTemplate(path, referrerFile, jsonPath);
}

}  // namespace internal
}  // namespace engine
