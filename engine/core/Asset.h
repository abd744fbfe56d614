#pragma once
#include <memory>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Object.h"
#include "engine/core/PrefabRef.h"

namespace engine {

class GameObject;

// Base of stored data assets (stat profiles, catalogues, match-ups): loaded once per Application.
class Asset : public Object {
public:
    std::string path;  // under assets/, empty for one made in code
};

namespace internal {
class ReadContext;
struct AssetType {
    std::string name;
    std::unique_ptr<Asset> (*create)() = nullptr;
    void (*read)(Asset&, const nlohmann::json&, ReadContext&, const std::string& jsonPath) = nullptr;
};
void RegisterAssetType(AssetType* type);
Asset* LoadAssetFile(const std::string& path, const std::string& referrerFile, const std::string& jsonPath);
GameObject* LoadTemplateFile(const std::string& path, const std::string& referrerFile,
                             const std::string& jsonPath);
}  // namespace internal

// A reference to a data asset by its path under assets/ (in data files: the path as text).
template <class T>
class AssetRef {
public:
    AssetRef() = default;
    AssetRef(T* asset) : ref_(asset) {}
    T* get() const { return ref_.get(); }
    T* operator->() const { return ref_.operator->(); }
    T& operator*() const { return *ref_; }
    explicit operator bool() const { return static_cast<bool>(ref_); }
    bool operator==(const AssetRef& o) const { return get() == o.get(); }

private:
    Ref<T> ref_;
};

template <class T>
T* LoadAsset(const std::string& path) {
    return dynamic_cast<T*>(internal::LoadAssetFile(path, "", ""));
}

}  // namespace engine
