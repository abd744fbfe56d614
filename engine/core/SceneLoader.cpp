/*
 * Turns JSON scene, template and asset files into live objects, and holds the calls that switch
 * scenes. A load goes from a path through Resolve and ReadJson to parsed JSON, then BuildObject
 * walks the tree, creating objects, attaching components and recursing into children. A
 * ReadContext travels along, carrying the file name for errors and the resolver for object
 * references, which are settled by ResolvePending once the whole tree exists. Templates and assets
 * are cached by path in the AssetStore, while scene objects are built afresh on each load. Every
 * BeginBuild must be matched by an EndBuild, on failure too.
 */
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/Application.h"
#include "engine/core/AssetStore.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/JsonFile.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/TextAsset.h"
#include "engine/core/World.h"

namespace engine {
namespace internal {

GameObject* CloneForBuild(const GameObject& original, Transform* parent);

namespace {
namespace fs = std::filesystem;

// Both BuildObject and the template root reader in LoadTemplate check against this list, so a new
// key has to be added here and handled in both places.
const std::vector<std::string> kObjectKeys = {"name",  "active",     "layer",    "tag",      "position", "rotation",
                                              "scale", "components", "children", "template", "overrides"};

// Accepts a layer either as a whole number from 0 to 31 or as a name. A negative result from
// NameToLayer means the name is unknown and becomes a load error.
int ReadLayer(const json& j, ReadContext& ctx, const std::string& path) {
    if (j.is_number()) return static_cast<int>(ReadWholeNumber(j, ctx, path, 0, 31));
    std::string name;
    ReadScalar(j, name, ctx, path);
    int layer = Layers::NameToLayer(name);
    if (layer < 0) ctx.Fail(path, "unknown layer \"" + name + "\"");
    return layer;
}

// Serves both a component's first read and later overrides. Only the fields present in the spec
// are meant to change, so "enabled" is left alone when it is absent.
void ReadComponentFields(Component& c, const json& spec, ReadContext& ctx, const std::string& path) {
    if (spec.contains("enabled")) {
        bool enabled = true;
        ReadScalar(spec["enabled"], enabled, ctx, JoinPath(path, "enabled"));
        c.SetEnabled(enabled);
    }
    // The type's reader gets the whole spec, including the "type" and "enabled" keys. A type
    // without a reader has no fields, so any key but those two is reported as a mistake.
    if (c.type().read) {
        c.type().read(c, spec, ctx, path);
    } else {
        for (auto it = spec.begin(); it != spec.end(); ++it)
            if (it.key() != "type" && it.key() != "enabled")
                ctx.Fail(JoinPath(path, it.key()), "unknown field \"" + it.key() + "\" (" + c.type().name + " has no fields)");
    }
}

void AddComponents(GameObject& go, const json& list, ReadContext& ctx, const std::string& path) {
    if (!list.is_array()) ctx.Fail(path, "expected a list of components");
    World& world = Application::Current().world();
    for (size_t i = 0; i < list.size(); ++i) {
        const json& spec = list[i];
        std::string cpath = JoinIndex(path, i);
        // The lines after each check use the value without testing it again, so they rely on Fail
        // throwing and not returning.
        if (!spec.is_object() || !spec.contains("type") || !spec["type"].is_string())
            ctx.Fail(cpath, "a component needs \"type\"");
        std::string typeName = spec["type"].get<std::string>();
        const ComponentType* type = FindComponentType(typeName);
        if (!type) ctx.Fail(JoinPath(cpath, "type"), "unknown component type \"" + typeName + "\"");
        if (!type->create) ctx.Fail(JoinPath(cpath, "type"), "component type \"" + typeName + "\" cannot be created");
        std::unique_ptr<Component> c = type->create();
        // Ownership moves to the world in the next call, so the raw pointer is taken first. The
        // component is attached before its fields are read, which means its reader runs on a
        // component that already belongs to an object.
        Component* raw = c.get();
        world.AttachComponent(go, std::move(c), *type);
        ReadComponentFields(*raw, spec, ctx, cpath);
    }
}

void ApplyOverrides(GameObject& root, const json& overrides, ReadContext& ctx, const std::string& path) {
    if (!overrides.is_object()) ctx.Fail(path, "expected an object of \"[child/path:]Component\" keys");
    for (auto it = overrides.begin(); it != overrides.end(); ++it) {
        const std::string& key = it.key();
        std::string opath = JoinPath(path, key);
        // The last colon splits the key. "Arm/Hand:Light" gives child "Arm/Hand" and type "Light",
        // while plain "Light" leaves the child empty and so means the root itself.
        size_t colon = key.rfind(':');
        std::string child = colon == std::string::npos ? "" : key.substr(0, colon);
        std::string typeName = colon == std::string::npos ? key : key.substr(colon + 1);
        Transform* t = child.empty() ? &root.transform() : root.transform().Find(child);
        if (!t) ctx.Fail(opath, "the template has no child \"" + child + "\"");
        Component* c = FindComponentNamed(t->gameObject(), typeName);
        if (!c) ctx.Fail(opath, "\"" + (child.empty() ? root.name : child) + "\" has no component " + typeName);
        ReadComponentFields(*c, it.value(), ctx, opath);
    }
}

// Builds one object and, by recursion, everything below it. The path argument grows with each
// level so that an error can name the exact spot in the file. References between objects are not
// final when this returns; the caller runs ResolvePending after the last object is built.
GameObject* BuildObject(const json& spec, Transform* parent, bool isTemplate, ReadContext& ctx,
                        const std::string& path) {
    if (!spec.is_object()) ctx.Fail(path, std::string("expected an object, found ") + JsonKind(spec));
    // Unknown keys are refused before anything is created, so a misspelt key is an error and not a
    // silently ignored setting.
    for (auto it = spec.begin(); it != spec.end(); ++it)
        if (std::find(kObjectKeys.begin(), kObjectKeys.end(), it.key()) == kObjectKeys.end())
            ctx.Fail(JoinPath(path, it.key()), "unknown key \"" + it.key() + "\"");
    World& world = Application::Current().world();
    GameObject* go = nullptr;
    if (spec.contains("template")) {
        std::string file;
        ReadScalar(spec["template"], file, ctx, JoinPath(path, "template"));
        // Passing true marks this as an instance, which makes LoadTemplate reject a template that
        // is still being built: cloning it now would copy a half-finished tree.
        GameObject* tmpl =
            Application::Current().assets().LoadTemplate(file, ctx.file(), JoinPath(path, "template"), true);
        go = CloneForBuild(*tmpl, parent);
    } else {
        if (spec.contains("overrides")) ctx.Fail(JoinPath(path, "overrides"), "overrides need a \"template\"");
        go = world.NewObject("GameObject", parent, isTemplate);
    }
    // From here on the keys are applied the same way to a clone and to a new object. For a clone,
    // a key that is absent leaves the value that came from the template.
    if (spec.contains("name")) ReadScalar(spec["name"], go->name, ctx, JoinPath(path, "name"));
    if (spec.contains("active")) {
        bool active = true;
        ReadScalar(spec["active"], active, ctx, JoinPath(path, "active"));
        go->SetActive(active);
    }
    if (spec.contains("layer")) go->layer = ReadLayer(spec["layer"], ctx, JoinPath(path, "layer"));
    if (spec.contains("tag")) ReadScalar(spec["tag"], go->tag, ctx, JoinPath(path, "tag"));
    Transform& t = go->transform();
    if (spec.contains("position")) {
        Vector3 p;
        ReadScalar(spec["position"], p, ctx, JoinPath(path, "position"));
        t.SetLocalPosition(p);
    }
    if (spec.contains("rotation")) {
        Quaternion q;
        ReadScalar(spec["rotation"], q, ctx, JoinPath(path, "rotation"));
        t.SetLocalRotation(q);
    }
    if (spec.contains("scale")) {
        Vector3 s;
        ReadScalar(spec["scale"], s, ctx, JoinPath(path, "scale"));
        t.SetLocalScale(s);
    }
    // The order matters. Overrides run after the listed components, so they can also address
    // those, but before the listed children, so their child paths reach only children that came
    // with the template.
    if (spec.contains("components")) AddComponents(*go, spec["components"], ctx, JoinPath(path, "components"));
    if (spec.contains("overrides")) ApplyOverrides(*go, spec["overrides"], ctx, JoinPath(path, "overrides"));
    if (spec.contains("children")) {
        const json& children = spec["children"];
        if (!children.is_array()) ctx.Fail(JoinPath(path, "children"), "expected a list of objects");
        for (size_t i = 0; i < children.size(); ++i)
            BuildObject(children[i], &t, isTemplate, ctx, JoinIndex(JoinPath(path, "children"), i));
    }
    return go;
}

// Resolves a scene-wide path whose first segment names a root. "Level/Door/Handle" looks for a
// root "Level" and then for "Door/Handle" below it. Roots may share a name: if the first match
// lacks the rest of the path, the search goes on to the next. Returns null when nothing fits.
GameObject* FindInRoots(const std::vector<GameObject*>& roots, const std::string& path) {
    size_t slash = path.find('/');
    std::string first = path.substr(0, slash);
    for (GameObject* r : roots) {
        if (r->name != first) continue;
        if (slash == std::string::npos) return r;
        if (Transform* t = r->transform().Find(path.substr(slash + 1))) return &t->gameObject();
    }
    return nullptr;
}
}  // namespace

AssetStore::AssetStore(std::string assetDir) : dir_(std::move(assetDir)) {}
AssetStore::~AssetStore() = default;

// Maps an asset path to a file system path under the asset folder. The check works on the text of
// the path: empty, absolute, or with any ".." segment is refused, so "a/../b.json" fails even
// though it would end up inside, while a name such as "a..b" passes. Errors are charged to the
// referring file when there is one, otherwise to the path itself.
std::string AssetStore::Resolve(const std::string& path, const std::string& referrer, const std::string& jsonPath) const {
    fs::path rel(path);
    bool escapes = rel.is_absolute() || path.empty();
    for (const auto& part : rel)
        if (part == "..") escapes = true;
    if (escapes) throw LoadError(referrer.empty() ? path : referrer, jsonPath, "asset path \"" + path + "\" must stay inside assets/");
    return (fs::path(dir_) / rel).string();
}

json AssetStore::ReadJson(const std::string& path, const std::string& referrer, const std::string& jsonPath) const {
    std::string full = Resolve(path, referrer, jsonPath);
    // The error_code overload does not throw, so a missing file simply counts as no folder and
    // falls through to the "cannot open" error. Folders are tested separately because on some
    // platforms opening one as a stream succeeds and only the reading fails.
    std::error_code ec;
    if (fs::is_directory(full, ec))
        throw LoadError(referrer.empty() ? path : referrer, jsonPath,
                        "\"" + path + "\" is a folder, not a file");
    std::ifstream in(full);
    if (!in) throw LoadError(referrer.empty() ? path : referrer, jsonPath, "cannot open \"" + path + "\"");
    std::stringstream ss;
    ss << in.rdbuf();
    return JsonFile::Parse(ss.str(), path);
}

// Returns the cached asset or reads it. The store keeps ownership and callers get a plain pointer.
// The cache key is the path exactly as written, so two spellings of one file give two assets.
Asset* AssetStore::Load(const std::string& path, const std::string& referrer, const std::string& jsonPath) {
    if (auto it = assets_.find(path); it != assets_.end()) return it->second.get();
    // An asset enters the cache only after its fields are read, so meeting its path here while it
    // is still loading means that its fields lead back to it. Without this test the loads would
    // recurse without end.
    if (loadingAssets_.count(path)) throw LoadError(path, "", "asset refers to itself through its fields");
    // Anything without the ".json" extension becomes a TextAsset and needs no "type" key.
    if (fs::path(path).extension() != ".json") {
        std::unique_ptr<TextAsset> text =
            TextAsset::ReadFile(Resolve(path, referrer, jsonPath), path, referrer, jsonPath);
        Asset* raw = text.get();
        assets_[path] = std::move(text);
        return raw;
    }
    json j = ReadJson(path, referrer, jsonPath);
    ReadContext ctx(path);
    if (!j.is_object() || !j.contains("type") || !j["type"].is_string()) ctx.Fail("type", "an asset file needs \"type\"");
    std::string typeName = j["type"].get<std::string>();
    const AssetType* type = FindAssetType(typeName);
    if (!type) ctx.Fail("type", "unknown asset type \"" + typeName + "\"");
    std::unique_ptr<Asset> asset = type->create();
    asset->path = path;
    // The name is the file name without folder and extension: "items/sword.json" gives "sword".
    asset->name = fs::path(path).stem().string();
    loadingAssets_.insert(path);
    try {
        type->read(*asset, j, ctx, "");
    } catch (...) {
        // The mark has to go on failure as well, or the next attempt to load this path would be
        // reported as a reference to itself.
        loadingAssets_.erase(path);
        throw;
    }
    loadingAssets_.erase(path);
    Asset* raw = asset.get();
    assets_[path] = std::move(asset);
    return raw;
}

// Returns the root of the template, building it on first use. With asInstance the caller is about
// to clone the result, so a template still under construction is an error. Without it the caller
// gets the registered root even if its body is unfinished, which is what lets a template refer to
// itself.
GameObject* AssetStore::LoadTemplate(const std::string& path, const std::string& referrer,
                                     const std::string& jsonPath, bool asInstance) {
    auto building = std::find(buildingTemplates_.begin(), buildingTemplates_.end(), path);
    if (asInstance && building != buildingTemplates_.end()) {
        std::string cycle;
        // The list is in nesting order, so the loop spells out the chain. If a.json contains
        // b.json and b.json contains a.json, the message reads "a.json -> b.json -> a.json".
        for (auto it = building; it != buildingTemplates_.end(); ++it) cycle += *it + " -> ";
        throw LoadError(referrer.empty() ? path : referrer, jsonPath, "template cycle: " + cycle + path);
    }
    // An entry that reads as null does not count as cached, and the template is built again. This
    // lookup comes before the depth limit, so a finished template can be used at any depth.
    if (auto it = templates_.find(path); it != templates_.end() && it->second) return it->second.get();
    if (buildingTemplates_.size() >= kMaxTemplateNesting)
        throw LoadError(referrer.empty() ? path : referrer, jsonPath,
                        "templates nested more than " + std::to_string(kMaxTemplateNesting) + " deep");
    // Read before BeginBuild and the push below, so a missing or malformed file throws with
    // nothing to undo.
    json j = ReadJson(path, referrer, jsonPath);
    World& world = Application::Current().world();
    ReadContext ctx(path);
    GameObject* root = nullptr;
    world.BeginBuild();
    buildingTemplates_.push_back(path);
    try {
        if (!j.is_object()) ctx.Fail("", "a template file holds one object");
        if (j.contains("template")) {
            ctx.Fail("template", "a template cannot be an instance of another template; list it as a child instead");
        }
        // Registered before its fields are read, so the template may refer to itself.
        root = world.NewObject(fs::path(path).stem().string(), nullptr, true);
        templates_[path] = root;
        // The root already took its name from the file. A "name" key replaces it and is read apart
        // from the rest of the body.
        json body = j;
        body.erase("name");
        if (j.contains("name")) ReadScalar(j["name"], root->name, ctx, "name");
        GameObject* holder = root;
        // Inside a template, paths start at the root: "" and "." mean the root itself and
        // "Arm/Hand" is looked up beneath it. In a scene file the first segment names a root
        // object instead.
        ctx.resolve = [holder](const std::string& p) -> GameObject* {
            if (p.empty() || p == ".") return holder;
            Transform* t = holder->transform().Find(p);
            return t ? &t->gameObject() : nullptr;
        };
        // Build the body's contents onto the root.
        for (auto it = body.begin(); it != body.end(); ++it)
            if (std::find(kObjectKeys.begin(), kObjectKeys.end(), it.key()) == kObjectKeys.end())
                ctx.Fail(it.key(), "unknown key \"" + it.key() + "\"");
        if (body.contains("active")) {
            bool active = true;
            ReadScalar(body["active"], active, ctx, "active");
            root->SetActive(active);
        }
        if (body.contains("layer")) root->layer = ReadLayer(body["layer"], ctx, "layer");
        if (body.contains("tag")) ReadScalar(body["tag"], root->tag, ctx, "tag");
        Transform& t = root->transform();
        if (body.contains("position")) {
            Vector3 p;
            ReadScalar(body["position"], p, ctx, "position");
            t.SetLocalPosition(p);
        }
        if (body.contains("rotation")) {
            Quaternion q;
            ReadScalar(body["rotation"], q, ctx, "rotation");
            t.SetLocalRotation(q);
        }
        if (body.contains("scale")) {
            Vector3 s;
            ReadScalar(body["scale"], s, ctx, "scale");
            t.SetLocalScale(s);
        }
        if (body.contains("components")) AddComponents(*root, body["components"], ctx, "components");
        if (body.contains("children")) {
            const json& children = body["children"];
            if (!children.is_array()) ctx.Fail("children", "expected a list of objects");
            for (size_t i = 0; i < children.size(); ++i)
                BuildObject(children[i], &t, true, ctx, JoinIndex("children", i));
        }
        // Runs after the children are built, so a component can refer to an object that appears
        // later in the file.
        ctx.ResolvePending();
    } catch (...) {
        // Undoes the steps taken so far. Removing the cache entry lets a later call start over,
        // and root is still null if the failure came before the object was created.
        buildingTemplates_.pop_back();
        world.EndBuild();
        templates_.erase(path);
        if (root) world.DestroyNow(root);
        throw;
    }
    // The template stays registered but, unlike a scene's objects, is not woken here.
    buildingTemplates_.pop_back();
    world.EndBuild();
    return root;
}

// Reads build.json on the first call only and then returns the stored list. Paths keep the order
// of the file, so a scene's position in the list is its build index.
const std::vector<std::string>& AssetStore::buildScenes() {
    if (!buildLoaded_) {
        buildLoaded_ = true;
        json j = ReadJson("build.json", "", "");
        ReadContext ctx("build.json");
        if (!j.is_object() || !j.contains("scenes") || !j["scenes"].is_array()) ctx.Fail("scenes", "expected a list of scene paths");
        for (size_t i = 0; i < j["scenes"].size(); ++i) {
            std::string s;
            ReadScalar(j["scenes"][i], s, ctx, JoinIndex("scenes", i));
            build_.push_back(s);
        }
    }
    return build_;
}

Asset* LoadAssetFile(const std::string& path, const std::string& referrerFile, const std::string& jsonPath) {
    return Application::Current().assets().Load(path, referrerFile, jsonPath);
}

GameObject* LoadTemplateFile(const std::string& path, const std::string& referrerFile, const std::string& jsonPath) {
    return Application::Current().assets().LoadTemplate(path, referrerFile, jsonPath);
}

// Throws LoadError on a fault. The caller must have made the target scene active first, as LoadNow
// does. The checks on the top-level keys come before BeginBuild, so they need no clean-up.
void BuildSceneFile(const std::string& path) {
    Application& app = Application::Current();
    json j = app.assets().ReadJson(path, "", "");
    ReadContext ctx(path);
    if (!j.is_object() || !j.contains("objects") || !j["objects"].is_array()) ctx.Fail("objects", "a scene file needs a list \"objects\"");
    for (auto it = j.begin(); it != j.end(); ++it)
        if (it.key() != "objects" && it.key() != "name") ctx.Fail(it.key(), "unknown key \"" + it.key() + "\"");
    World& world = app.world();
    std::vector<GameObject*> roots;
    world.BeginBuild();
    try {
        // Holds roots by reference, so by the time ResolvePending runs it sees all the objects of
        // the file, whatever their order.
        ctx.resolve = [&roots](const std::string& p) { return FindInRoots(roots, p); };
        const json& objects = j["objects"];
        for (size_t i = 0; i < objects.size(); ++i)
            roots.push_back(BuildObject(objects[i], nullptr, false, ctx, JoinIndex("objects", i)));
        ctx.ResolvePending();
    } catch (...) {
        world.EndBuild();
        for (GameObject* r : roots) world.DestroyNow(r);
        throw;
    }
    world.EndBuild();
    // Waking waits until the whole file is built and its references are resolved, so no object
    // wakes in a half-built scene.
    world.WakeTrees(roots);
}

}  // namespace internal

// Keeps the object's id and not a pointer; get looks it up anew on each call. A null root leaves
// the reference unset.
PrefabRef::PrefabRef(GameObject* root) {
    if (root) root_ = root->id();
}
GameObject* PrefabRef::get() const { return static_cast<GameObject*>(internal::ObjectTable::Lookup(root_)); }

PrefabRef PrefabRef::Load(const std::string& path) { return PrefabRef(internal::LoadTemplateFile(path, "", "")); }

// Scene management

void SceneManager::LoadScene(int buildIndex) {
    // Only notes the request; the current scene is untouched here. With 3 scenes, indices 0 to 2
    // are accepted. Clearing the path drops an earlier request made by path.
    auto& assets = Application::Current().assets();
    int count = sceneCountInBuildSettings();
    if (buildIndex < 0 || buildIndex >= count) {
        Log::Error("Scene with build index " + std::to_string(buildIndex) + " couldn't be loaded: the build has " +
                   std::to_string(count) + " scenes.");
        return;
    }
    assets.pendingScene = buildIndex;
    assets.pendingScenePath.clear();
}

void SceneManager::LoadScene(const std::string& nameOrPath) {
    auto& assets = Application::Current().assets();
    const auto& scenes = assets.buildScenes();
    // An entry "scenes/intro.json" matches both that path and the bare name "intro". The first
    // match in build order wins.
    for (size_t i = 0; i < scenes.size(); ++i)
        if (scenes[i] == nameOrPath || std::filesystem::path(scenes[i]).stem() == nameOrPath) {
            assets.pendingScene = static_cast<int>(i);
            return;
        }
    // Not in the build list, so the text itself is kept as the path, with -1 in place of an index.
    assets.pendingScene = -1;
    assets.pendingScenePath = nameOrPath;
}

Scene& SceneManager::GetActiveScene() { return Application::Current().world().activeScene(); }

int SceneManager::sceneCountInBuildSettings() {
    try {
        return static_cast<int>(Application::Current().assets().buildScenes().size());
    } catch (const LoadError& e) {
        Log::Error(e.what());
        return 0;
    }
}

std::string SceneManager::ScenePathByBuildIndex(int buildIndex) {
    const auto& scenes = Application::Current().assets().buildScenes();
    return buildIndex >= 0 && buildIndex < static_cast<int>(scenes.size()) ? scenes[static_cast<size_t>(buildIndex)] : "";
}

namespace {
// Replaces the active scene immediately. A start-up error stops the load before anything is
// unloaded, so the current scene survives that case. A fault in the scene file comes after the old
// scene is gone, and the new scene is then the active one.
bool LoadNow(const std::string& path, int buildIndex) {
    Application& app = Application::Current();
    auto& world = app.world();
    app.assets().lastLoadError.clear();
    if (!app.assets().startupError.empty()) {
        app.assets().lastLoadError = app.assets().startupError;
        Log::Error(app.assets().startupError);
        return false;
    }
    world.UnloadActiveScene();
    world.NewActiveScene(std::filesystem::path(path).stem().string(), path, buildIndex);
    try {
        internal::BuildSceneFile(path);
    } catch (const LoadError& e) {
        app.assets().lastLoadError = e.what();
        Log::Error(e.what());
        return false;
    }
    return true;
}
}  // namespace

bool SceneManager::LoadSceneNow(int buildIndex) {
    std::string path;
    try {
        path = ScenePathByBuildIndex(buildIndex);
    } catch (const LoadError& e) {
        Application::Current().assets().lastLoadError = e.what();
        Log::Error(e.what());
        return false;
    }
    // ScenePathByBuildIndex returns an empty string for an index out of range, so emptiness stands
    // for "no such scene".
    if (path.empty()) {
        std::string msg = "build.json: scenes: there is no scene with build index " + std::to_string(buildIndex);
        Application::Current().assets().lastLoadError = msg;
        Log::Error(msg);
        return false;
    }
    return LoadNow(path, buildIndex);
}

bool SceneManager::LoadSceneFileNow(const std::string& assetPath) { return LoadNow(assetPath, -1); }

}  // namespace engine
