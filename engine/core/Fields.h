#pragma once
// The field visitors: one `Fields(v)` per component, asset or record serves the scene loader,
// Instantiate's copy and debugging dumps. Include this only where ENGINE_COMPONENT or ENGINE_ASSET is used.
#include <functional>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/core/Component.h"
#include "engine/core/ComponentType.h"
#include "engine/core/Enum.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Limit.h"
#include "engine/core/LoadError.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {

namespace internal {

using json = nlohmann::json;

// Where a read happens: the file, how to resolve object paths, and the references still to resolve.
class ReadContext {
public:
    explicit ReadContext(std::string file) : file_(std::move(file)) {}
    const std::string& file() const { return file_; }
    [[noreturn]] void Fail(const std::string& jsonPath, const std::string& message) const {
        throw LoadError(file_, jsonPath, message);
    }
    // Resolves "A/B/C" against the scope: the scene's roots, or a template's root ("." is the root).
    std::function<GameObject*(const std::string&)> resolve;
    struct Pending {
        std::string path;
        std::string jsonPath;
        // Given the object and the component type named after ':' (may be empty); false: no such component.
        std::function<bool(GameObject*, const std::string&)> assign;
        std::string want;
    };
    void Defer(Pending p) { pending_.push_back(std::move(p)); }
    // Assigns every deferred reference; throws LoadError for the first broken one.
    void ResolvePending();

private:
    std::string file_;
    std::vector<Pending> pending_;
};

// Maps parts of an original to their copies while Instantiate copies fields.
class CopyContext {
public:
    std::function<Object*(Object*)> remap;
    template <class T>
    T* Map(T* original) const {
        if (!original) return nullptr;
        return static_cast<T*>(remap(const_cast<std::remove_const_t<T>*>(original)));
    }
};

template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};
template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {
    using type = T;
};
template <class T>
struct IsAssetRef : std::false_type {};
template <class T>
struct IsAssetRef<AssetRef<T>> : std::true_type {
    using type = T;
};

struct FieldProbe {
    template <class T>
    void operator()(const char*, T&) {}
    template <class T>
    void operator()(const char*, T&, const Limit&) {}
};
template <class T>
concept HasFields = requires(T& t, FieldProbe& p) {
    t.Fields(p);
};

std::string JoinPath(const std::string& base, const std::string& key);
std::string JoinIndex(const std::string& base, size_t i);
const char* JsonKind(const json& j);

void ReadScalar(const json& j, bool& out, ReadContext& ctx, const std::string& path);
void ReadScalar(const json& j, std::string& out, ReadContext& ctx, const std::string& path);
// One character as text ("|") or its code.
void ReadScalar(const json& j, char16_t& out, ReadContext& ctx, const std::string& path);
void ReadScalar(const json& j, Vector2& out, ReadContext& ctx, const std::string& path);
void ReadScalar(const json& j, Vector3& out, ReadContext& ctx, const std::string& path);
void ReadScalar(const json& j, Vector4& out, ReadContext& ctx, const std::string& path);
void ReadScalar(const json& j, Quaternion& out, ReadContext& ctx, const std::string& path);
void ReadScalar(const json& j, Color& out, ReadContext& ctx, const std::string& path);
void ReadScalar(const json& j, LayerMask& out, ReadContext& ctx, const std::string& path);
void ReadScalar(const json& j, PrefabRef& out, ReadContext& ctx, const std::string& path);
double ReadNumber(const json& j, ReadContext& ctx, const std::string& path, bool integral);
// A whole number from `lo` to `hi`; LoadError naming the range otherwise.
long long ReadWholeNumber(const json& j, ReadContext& ctx, const std::string& path, long long lo,
                          long long hi);
// A number that fits a 32-bit float.
float ReadFloat(const json& j, ReadContext& ctx, const std::string& path);
// The JSON text of a value for an error line, cut short when long.
std::string Shown(const json& j);
void CheckLimit(double value, const Limit& limit, ReadContext& ctx, const std::string& path);
void CheckCount(size_t count, const Limit& limit, ReadContext& ctx, const std::string& path);
void ReadObjectRef(const json& j, ReadContext& ctx, const std::string& path, std::string want,
                   std::function<bool(GameObject*, const std::string&)> assign);
Component* FindComponentNamed(GameObject& go, const std::string& typeName);
Asset* ReadAssetRef(const json& j, ReadContext& ctx, const std::string& path);

template <class T>
void ReadValue(const json& j, T& out, ReadContext& ctx, const std::string& path);

// Reads the members of one JSON object into fields; a key that names no field is an error.
class JsonReader {
public:
    JsonReader(const json& obj, ReadContext& ctx, std::string path, std::vector<std::string> reserved = {})
        : obj_(obj), ctx_(ctx), path_(std::move(path)), reserved_(std::move(reserved)) {
        if (!obj_.is_object()) ctx_.Fail(path_, std::string("expected an object, found ") + JsonKind(obj_));
    }
    template <class T>
    void operator()(const char* name, T& field) {
        seen_.push_back(name);
        auto it = obj_.find(name);
        if (it == obj_.end()) return;
        ReadValue(*it, field, ctx_, JoinPath(path_, name));
    }
    template <class T>
    void operator()(const char* name, T& field, const Limit& limit) {
        seen_.push_back(name);
        auto it = obj_.find(name);
        if (it == obj_.end()) return;
        std::string path = JoinPath(path_, name);
        ReadValue(*it, field, ctx_, path);
        CheckField(field, limit, path);
    }
    // Call after Fields: reports the first key that no field took.
    void Finish() const;

private:
    template <class T>
    void CheckField(const T& field, const Limit& limit, const std::string& path) {
        if constexpr (std::is_arithmetic_v<T> && !std::is_same_v<T, bool>) {
            CheckLimit(static_cast<double>(field), limit, ctx_, path);
        } else if constexpr (IsVector<T>::value) {
            CheckCount(field.size(), limit, ctx_, path);
        } else if constexpr (std::is_same_v<T, Vector2>) {
            CheckLimit(field.x, limit, ctx_, JoinIndex(path, 0));
            CheckLimit(field.y, limit, ctx_, JoinIndex(path, 1));
        } else if constexpr (std::is_same_v<T, Vector3>) {
            CheckLimit(field.x, limit, ctx_, JoinIndex(path, 0));
            CheckLimit(field.y, limit, ctx_, JoinIndex(path, 1));
            CheckLimit(field.z, limit, ctx_, JoinIndex(path, 2));
        } else {
            static_assert(std::is_arithmetic_v<T>, "a Limit applies to numbers, lists and vectors");
        }
    }

    const json& obj_;
    ReadContext& ctx_;
    std::string path_;
    std::vector<std::string> reserved_;
    std::vector<std::string> seen_;
};

// A named or numbered value of an enumeration.
template <class T>
void ReadEnum(const json& j, T& out, ReadContext& ctx, const std::string& path) {
    if (j.is_string()) {
        if constexpr (EnumTraits<T>::known) {
            std::string s = j.get<std::string>();
            for (const auto& [name, v] : EnumTraits<T>::values)
                if (name == s) {
                    out = v;
                    return;
                }
            ctx.Fail(path, "unknown value \"" + s + "\"");
        } else {
            ctx.Fail(path, "this enumeration takes a number");
        }
    } else {
        using U = std::underlying_type_t<T>;
        long long v = ReadWholeNumber(j, ctx, path, static_cast<long long>(std::numeric_limits<U>::min()),
                                      static_cast<long long>(std::numeric_limits<U>::max()));
        // Values between the named ones are allowed, as the toolkit's enumerations expect.
        out = static_cast<T>(v);
    }
}

// A reference to a scene object, or to a component on one.
template <class T>
void ReadRef(const json& j, T& out, ReadContext& ctx, const std::string& path) {
    using Target = typename IsRef<T>::type;
    T* slot = &out;
    if constexpr (std::is_same_v<Target, GameObject>) {
        ReadObjectRef(j, ctx, path, "", [slot](GameObject* go, const std::string&) {
            *slot = go;
            return true;
        });
    } else {
        static_assert(std::is_base_of_v<Component, Target>, "Ref fields point at game objects or components");
        ReadObjectRef(j, ctx, path, Demangle(typeid(Target).name()),
                      [slot](GameObject* go, const std::string& named) {
                          if (!go) {
                              *slot = nullptr;
                              return true;
                          }
                          Target* c = named.empty() ? go->GetComponent<Target>()
                                                    : dynamic_cast<Target*>(FindComponentNamed(*go, named));
                          *slot = c;
                          return c != nullptr;
                      });
    }
}

template <class T>
void ReadValue(const json& j, T& out, ReadContext& ctx, const std::string& path) {
    if constexpr (std::is_enum_v<T>) {
        ReadEnum(j, out, ctx, path);
    } else if constexpr (std::is_same_v<T, bool> || std::is_same_v<T, char16_t>) {
        ReadScalar(j, out, ctx, path);
    } else if constexpr (std::is_integral_v<T>) {
        static_assert(
            sizeof(T) <= sizeof(long long) && (std::is_signed_v<T> || sizeof(T) < sizeof(long long)),
            "whole-number fields up to 64-bit signed");
        out = static_cast<T>(ReadWholeNumber(j, ctx, path,
                                             static_cast<long long>(std::numeric_limits<T>::min()),
                                             static_cast<long long>(std::numeric_limits<T>::max())));
    } else if constexpr (std::is_same_v<T, float>) {
        out = ReadFloat(j, ctx, path);
    } else if constexpr (std::is_floating_point_v<T>) {
        out = static_cast<T>(ReadNumber(j, ctx, path, false));
    } else if constexpr (IsVector<T>::value) {
        if (!j.is_array()) ctx.Fail(path, std::string("expected a list, found ") + JsonKind(j));
        out.clear();
        out.resize(j.size());
        for (size_t i = 0; i < j.size(); ++i) ReadValue(j[i], out[i], ctx, JoinIndex(path, i));
    } else if constexpr (IsRef<T>::value) {
        ReadRef(j, out, ctx, path);
    } else if constexpr (IsAssetRef<T>::value) {
        using Target = typename IsAssetRef<T>::type;
        Asset* a = ReadAssetRef(j, ctx, path);
        if (!a) {
            out = AssetRef<Target>();
            return;
        }
        auto* typed = dynamic_cast<Target*>(a);
        if (!typed) ctx.Fail(path, "asset \"" + a->path + "\" is not a " + Demangle(typeid(Target).name()));
        out = AssetRef<Target>(typed);
    } else if constexpr (HasFields<T>) {
        JsonReader r(j, ctx, path);
        out.Fields(r);
        r.Finish();
    } else {
        ReadScalar(j, out, ctx, path);
    }
}

// The addresses of one object's fields, in the order Fields lists them, kept on a stack shared by every
// copy: a record copied inside a record stacks its own run above its parent's and takes it off again, so
// copying allocates only when the stack grows past its deepest use so far. Main thread only.
class FieldPointers {
public:
    FieldPointers() : start_(Stack().size()) {}
    ~FieldPointers() { Stack().resize(start_); }
    FieldPointers(const FieldPointers&) = delete;
    FieldPointers& operator=(const FieldPointers&) = delete;
    template <class T>
    void operator()(const char*, T& field) {
        Stack().push_back(&field);
    }
    template <class T>
    void operator()(const char* name, T& field, const Limit&) {
        (*this)(name, field);
    }
    // By index: a nested copy may grow the stack and move it.
    const void* at(size_t i) const { return Stack()[start_ + i]; }

private:
    static std::vector<const void*>& Stack() {
        static std::vector<const void*> stack;
        return stack;
    }
    size_t start_;
};

template <class T>
void CopyValue(const T& from, T& to, CopyContext& ctx);

// Copies fields between two objects of one type, in the order Fields lists them.
class FieldCopier {
public:
    FieldCopier(const FieldPointers& from, CopyContext& ctx) : from_(from), ctx_(ctx) {}
    template <class T>
    void operator()(const char*, T& field) {
        CopyValue(*static_cast<const T*>(from_.at(index_++)), field, ctx_);
    }
    template <class T>
    void operator()(const char* name, T& field, const Limit&) {
        (*this)(name, field);
    }

private:
    const FieldPointers& from_;
    CopyContext& ctx_;
    size_t index_ = 0;
};

template <class T>
void CopyFields(const T& from, T& to, CopyContext& ctx) {
    FieldPointers src;
    const_cast<T&>(from).Fields(src);
    FieldCopier copier(src, ctx);
    to.Fields(copier);
}

template <class T>
void CopyValue(const T& from, T& to, CopyContext& ctx) {
    if constexpr (IsRef<T>::value) {
        to = T(ctx.Map(from.get()));
    } else if constexpr (IsVector<T>::value) {
        to.resize(from.size());
        for (size_t i = 0; i < from.size(); ++i) CopyValue(from[i], to[i], ctx);
    } else if constexpr (HasFields<T>) {
        CopyFields(from, to, ctx);
    } else {
        to = from;
    }
}

// Writes fields to JSON for debugging dumps.
json WriteScalar(const Vector2& v);
json WriteScalar(const Vector3& v);
json WriteScalar(const Vector4& v);
json WriteScalar(const Quaternion& q);
json WriteScalar(const Color& c);
json WriteScalar(const LayerMask& m);
json WriteScalar(const PrefabRef& p);
json WriteObjectPath(const Object* obj);

template <class T>
json WriteValue(const T& v);

class JsonWriter {
public:
    template <class T>
    void operator()(const char* name, T& field) {
        out[name] = WriteValue(field);
    }
    template <class T>
    void operator()(const char* name, T& field, const Limit&) {
        (*this)(name, field);
    }
    json out = json::object();
};

template <class T>
json WriteValue(const T& v) {
    if constexpr (std::is_enum_v<T>) {
        return EnumName(v);
    } else if constexpr (std::is_arithmetic_v<T> || std::is_same_v<T, std::string>) {
        return v;
    } else if constexpr (IsVector<T>::value) {
        json a = json::array();
        for (const auto& e : v) a.push_back(WriteValue(e));
        return a;
    } else if constexpr (IsRef<T>::value) {
        return WriteObjectPath(v.get());
    } else if constexpr (IsAssetRef<T>::value) {
        return v ? json(v->path) : json(nullptr);
    } else if constexpr (HasFields<T>) {
        JsonWriter w;
        const_cast<T&>(v).Fields(w);
        return w.out;
    } else {
        return WriteScalar(v);
    }
}

template <class T>
void RegisterComponent(const char* name) {
    ComponentType& t = TypeInfo<T>();
    t.name = name;
    if constexpr (HasFields<T>) {
        t.read = [](Component& c, const json& j, ReadContext& ctx, const std::string& path) {
            JsonReader r(j, ctx, path, {"type", "enabled"});
            static_cast<T&>(c).Fields(r);
            r.Finish();
        };
        t.copy = [](const Component& from, Component& to, CopyContext& ctx) {
            CopyFields(static_cast<const T&>(from), static_cast<T&>(to), ctx);
        };
        t.write = [](const Component& c, json& out) {
            JsonWriter w;
            const_cast<T&>(static_cast<const T&>(c)).Fields(w);
            out = w.out;
        };
    }
    RegisterComponentType(&t);
}

template <class T>
void RegisterAsset(const char* name) {
    static AssetType t;
    t.name = name;
    t.create = []() -> std::unique_ptr<Asset> { return std::make_unique<T>(); };
    t.read = [](Asset& a, const json& j, ReadContext& ctx, const std::string& path) {
        JsonReader r(j, ctx, path, {"type"});
        if constexpr (HasFields<T>) static_cast<T&>(a).Fields(r);
        r.Finish();
    };
    RegisterAssetType(&t);
}

}  // namespace internal
}  // namespace engine

// Registers a component type under its name for scene files; use once in its .cpp at global scope.
#define ENGINE_COMPONENT(T)                                                        \
    static const bool ENGINE_CONCAT(engine_component_registered_, __LINE__) = [] { \
        ::engine::internal::RegisterComponent<T>(#T);                              \
        return true;                                                               \
    }()

// Registers a data asset type under its name; asset files say {"type": "Name", ...fields}.
#define ENGINE_ASSET(T)                                                        \
    static const bool ENGINE_CONCAT(engine_asset_registered_, __LINE__) = [] { \
        ::engine::internal::RegisterAsset<T>(#T);                              \
        return true;                                                           \
    }()

#ifndef ENGINE_CONCAT
#define ENGINE_CONCAT_INNER(a, b) a##b
#define ENGINE_CONCAT(a, b) ENGINE_CONCAT_INNER(a, b)
#endif
