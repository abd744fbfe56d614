#include "engine/core/Fields.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace engine::internal {

std::string JoinPath(const std::string& base, const std::string& key) {
    return base.empty() ? key : base + "." + key;
}
std::string JoinIndex(const std::string& base, size_t i) { return base + "[" + std::to_string(i) + "]"; }

const char* JsonKind(const json& j) {
    switch (j.type()) {
        case json::value_t::null:
            return "null";
        case json::value_t::object:
            return "an object";
        case json::value_t::array:
            return "a list";
        case json::value_t::string:
            return "text";
        case json::value_t::boolean:
            return "true/false";
        case json::value_t::number_integer:
        case json::value_t::number_unsigned:
            return "a whole number";
        case json::value_t::number_float:
            return "a number";
        default:
            return "something else";
    }
}

void JsonReader::Finish() const {
    for (auto it = obj_.begin(); it != obj_.end(); ++it) {
        const std::string& key = it.key();
        if (std::find(seen_.begin(), seen_.end(), key) != seen_.end()) continue;
        if (std::find(reserved_.begin(), reserved_.end(), key) != reserved_.end()) continue;
        ctx_.Fail(JoinPath(path_, key), "unknown field \"" + key + "\"");
    }
}

void ReadContext::ResolvePending() {
    auto pending = std::move(pending_);
    pending_.clear();
    for (auto& p : pending) {
        size_t colon = p.path.find(':');
        std::string objectPath = p.path.substr(0, colon);
        std::string typeName = colon == std::string::npos ? "" : p.path.substr(colon + 1);
        GameObject* go = resolve ? resolve(objectPath) : nullptr;
        if (!go) Fail(p.jsonPath, "no object at \"" + objectPath + "\"");
        if (!p.assign(go, typeName))
            Fail(p.jsonPath, "object \"" + objectPath + "\" has no " +
                                 (typeName.empty() ? p.want : typeName) +
                                 (typeName.empty() || typeName == p.want ? "" : " that is a " + p.want));
    }
}

double ReadNumber(const json& j, ReadContext& ctx, const std::string& path, bool integral) {
    if (!j.is_number()) ctx.Fail(path, std::string("expected a number, found ") + JsonKind(j));
    double v = j.get<double>();
    if (integral && std::floor(v) != v) ctx.Fail(path, "expected a whole number, found " + Shown(j));
    return v;
}

long long ReadWholeNumber(const json& j, ReadContext& ctx, const std::string& path, long long lo,
                          long long hi) {
    if (!j.is_number()) ctx.Fail(path, std::string("expected a number, found ") + JsonKind(j));
    auto outOfRange = [&] {
        ctx.Fail(path, "expected a whole number from " + std::to_string(lo) + " to " + std::to_string(hi) +
                           ", found " + Shown(j));
    };
    long long v = 0;
    if (j.is_number_unsigned()) {
        auto u = j.get<unsigned long long>();
        if (u > static_cast<unsigned long long>(hi)) outOfRange();
        v = static_cast<long long>(u);
    } else if (j.is_number_integer()) {
        v = j.get<long long>();
    } else {
        double d = j.get<double>();
        if (std::floor(d) != d) ctx.Fail(path, "expected a whole number, found " + Shown(j));
        // Past ±2^63 a double cannot be converted; such a number is outside every range.
        if (!(d > -9.2e18 && d < 9.2e18)) outOfRange();
        v = static_cast<long long>(d);
    }
    if (v < lo || v > hi) outOfRange();
    return v;
}

float ReadFloat(const json& j, ReadContext& ctx, const std::string& path) {
    double v = ReadNumber(j, ctx, path, false);
    if (std::fabs(v) > static_cast<double>(std::numeric_limits<float>::max()))
        ctx.Fail(path, "a number outside the range of a 32-bit float, found " + Shown(j));
    return static_cast<float>(v);
}

std::string Shown(const json& j) {
    std::string text = j.dump();
    constexpr size_t kLongest = 80;
    if (text.size() > kLongest) text = text.substr(0, kLongest) + "...";
    return text;
}

void CheckLimit(double value, const Limit& limit, ReadContext& ctx, const std::string& path) {
    if (limit.Contains(value)) return;
    // Whole values read as whole numbers, as the file wrote them.
    json shown = std::floor(value) == value && std::fabs(value) < 1e15 ? json(static_cast<long long>(value))
                                                                       : json(value);
    ctx.Fail(path, "must be " + limit.Describe() + ", found " + Shown(shown));
}

void CheckCount(size_t count, const Limit& limit, ReadContext& ctx, const std::string& path) {
    if (limit.Contains(static_cast<double>(count))) return;
    ctx.Fail(path, "needs " + limit.Describe() + " entries, found " + std::to_string(count));
}

void ReadScalar(const json& j, bool& out, ReadContext& ctx, const std::string& path) {
    if (!j.is_boolean()) ctx.Fail(path, std::string("expected true or false, found ") + JsonKind(j));
    out = j.get<bool>();
}

void ReadScalar(const json& j, std::string& out, ReadContext& ctx, const std::string& path) {
    if (!j.is_string()) ctx.Fail(path, std::string("expected text, found ") + JsonKind(j));
    out = j.get<std::string>();
}

void ReadScalar(const json& j, char16_t& out, ReadContext& ctx, const std::string& path) {
    if (j.is_number()) {
        double v = ReadNumber(j, ctx, path, true);
        if (v < 0 || v > 0xFFFF) ctx.Fail(path, "a character code must be 0 to 65535");
        out = static_cast<char16_t>(v);
        return;
    }
    if (!j.is_string()) ctx.Fail(path, std::string("expected one character, found ") + JsonKind(j));
    // JSON text is UTF-8 by the time it is parsed; one character of the basic plane is 1 to 3 bytes.
    const std::string s = j.get<std::string>();
    const auto b = [&s](size_t i) { return static_cast<unsigned char>(s[i]); };
    char32_t c = 0;
    if (s.size() == 1 && b(0) < 0x80) {
        c = b(0);
    } else if (s.size() == 2 && (b(0) & 0xE0) == 0xC0) {
        c = (char32_t(b(0) & 0x1F) << 6) | (b(1) & 0x3F);
    } else if (s.size() == 3 && (b(0) & 0xF0) == 0xE0) {
        c = (char32_t(b(0) & 0x0F) << 12) | (char32_t(b(1) & 0x3F) << 6) | (b(2) & 0x3F);
    } else {
        ctx.Fail(path, "expected exactly one character of the basic plane, found \"" + s + "\"");
    }
    out = static_cast<char16_t>(c);
}

namespace {
void ReadFloats(const json& j, float* out, size_t n, ReadContext& ctx, const std::string& path) {
    if (!j.is_array() || j.size() != n)
        ctx.Fail(path, "expected a list of " + std::to_string(n) + " numbers, found " + Shown(j));
    for (size_t i = 0; i < n; ++i) out[i] = ReadFloat(j[i], ctx, JoinIndex(path, i));
}
}  // namespace

void ReadScalar(const json& j, Vector2& out, ReadContext& ctx, const std::string& path) {
    float f[2];
    ReadFloats(j, f, 2, ctx, path);
    out = {f[0], f[1]};
}
void ReadScalar(const json& j, Vector3& out, ReadContext& ctx, const std::string& path) {
    float f[3];
    ReadFloats(j, f, 3, ctx, path);
    out = {f[0], f[1], f[2]};
}
void ReadScalar(const json& j, Vector4& out, ReadContext& ctx, const std::string& path) {
    float f[4];
    ReadFloats(j, f, 4, ctx, path);
    out = {f[0], f[1], f[2], f[3]};
}
void ReadScalar(const json& j, Quaternion& out, ReadContext& ctx, const std::string& path) {
    // Written as Euler angles in degrees.
    float f[3];
    ReadFloats(j, f, 3, ctx, path);
    out = Quaternion::Euler(f[0], f[1], f[2]);
}
void ReadScalar(const json& j, Color& out, ReadContext& ctx, const std::string& path) {
    if (j.is_string()) {
        if (!Color::TryParseHtml(j.get<std::string>(), out))
            ctx.Fail(path, "expected a colour code like \"#RRGGBB\", found " + Shown(j));
        return;
    }
    if (j.is_array() && j.size() == 3) {
        float f[3];
        ReadFloats(j, f, 3, ctx, path);
        out = {f[0], f[1], f[2], 1.0f};
        return;
    }
    float f[4];
    ReadFloats(j, f, 4, ctx, path);
    out = {f[0], f[1], f[2], f[3]};
}
void ReadScalar(const json& j, LayerMask& out, ReadContext& ctx, const std::string& path) {
    if (j.is_number()) {
        // A mask of all 32 bits may be written as -1 or as 4294967295.
        long long v = ReadWholeNumber(j, ctx, path, std::numeric_limits<int>::min(),
                                      std::numeric_limits<std::uint32_t>::max());
        out.value = static_cast<int>(static_cast<std::uint32_t>(v));
        return;
    }
    if (!j.is_array()) ctx.Fail(path, std::string("expected a list of layer names, found ") + JsonKind(j));
    out.value = 0;
    for (size_t i = 0; i < j.size(); ++i) {
        std::string name;
        ReadScalar(j[i], name, ctx, JoinIndex(path, i));
        int layer = Layers::NameToLayer(name);
        if (layer < 0) ctx.Fail(JoinIndex(path, i), "unknown layer \"" + name + "\"");
        out.value |= 1 << layer;
    }
}
void ReadScalar(const json& j, PrefabRef& out, ReadContext& ctx, const std::string& path) {
    if (j.is_null()) {
        out = PrefabRef();
        return;
    }
    std::string file;
    ReadScalar(j, file, ctx, path);
    out = PrefabRef(LoadTemplateFile(file, ctx.file(), path));
}

Component* FindComponentNamed(GameObject& go, const std::string& typeName) {
    for (auto& c : go.components())
        if (c->type().name == typeName) return c.get();
    return nullptr;
}

void ReadObjectRef(const json& j, ReadContext& ctx, const std::string& path, std::string want,
                   std::function<bool(GameObject*, const std::string&)> assign) {
    if (j.is_null()) {
        assign(nullptr, "");
        return;
    }
    std::string target;
    ReadScalar(j, target, ctx, path);
    ctx.Defer({target, path, std::move(assign), want.empty() ? "object" : want});
}

Asset* ReadAssetRef(const json& j, ReadContext& ctx, const std::string& path) {
    if (j.is_null()) return nullptr;
    std::string file;
    ReadScalar(j, file, ctx, path);
    return LoadAssetFile(file, ctx.file(), path);
}

json WriteScalar(const Vector2& v) { return json::array({v.x, v.y}); }
json WriteScalar(const Vector3& v) { return json::array({v.x, v.y, v.z}); }
json WriteScalar(const Vector4& v) { return json::array({v.x, v.y, v.z, v.w}); }
json WriteScalar(const Quaternion& q) {
    Vector3 e = q.eulerAngles();
    return json::array({e.x, e.y, e.z});
}
json WriteScalar(const Color& c) { return json::array({c.r, c.g, c.b, c.a}); }
json WriteScalar(const LayerMask& m) { return m.value; }
json WriteScalar(const PrefabRef& p) { return p ? json(p->name) : json(nullptr); }

json WriteObjectPath(const Object* obj) {
    if (!obj) return nullptr;
    const GameObject* go = dynamic_cast<const GameObject*>(obj);
    std::string suffix;
    if (auto* c = dynamic_cast<const Component*>(obj)) {
        go = &c->gameObject();
        suffix = ":" + c->type().name;
    }
    if (!go) return obj->name;
    std::string path = go->name;
    for (const Transform* t = go->transform().parent(); t; t = t->parent())
        path = t->gameObject().name + "/" + path;
    return path + suffix;
}

}  // namespace engine::internal
