#include "engine/core/Layers.h"

#include <array>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/LoadError.h"

namespace engine {
namespace {
struct LayerTable {
    std::array<std::string, 32> names;
    std::array<uint32_t, 32> interacts;
    bool loaded = false;
    LayerTable() {
        names[0] = "Default";
        interacts.fill(~0u);
    }
};
LayerTable& Table() {
    static LayerTable t;
    return t;
}
void EnsureLoaded() {
    if (!Table().loaded) Layers::Load(LANESIEGE_ASSET_DIR);
}
}  // namespace

void Layers::Load(const std::string& assetDir) {
    LayerTable t;
    t.loaded = true;
    std::string file = "layers.json";
    std::ifstream in(std::filesystem::path(assetDir) / file);
    if (in) {
        nlohmann::json j;
        try {
            j = nlohmann::json::parse(in);
        } catch (const nlohmann::json::parse_error& e) {
            throw LoadError(file, "", std::string("not valid JSON: ") + e.what());
        }
        if (!j.contains("layers") || !j["layers"].is_array() || j["layers"].size() > 32)
            throw LoadError(file, "layers", "expected a list of at most 32 layer names");
        for (size_t i = 0; i < j["layers"].size(); ++i) {
            if (!j["layers"][i].is_string()) throw LoadError(file, "layers[" + std::to_string(i) + "]", "expected text");
            t.names[i] = j["layers"][i].get<std::string>();
        }
        if (j.contains("ignore")) {
            const auto& pairs = j["ignore"];
            for (size_t i = 0; i < pairs.size(); ++i) {
                std::string where = "ignore[" + std::to_string(i) + "]";
                if (!pairs[i].is_array() || pairs[i].size() != 2 || !pairs[i][0].is_string() || !pairs[i][1].is_string())
                    throw LoadError(file, where, "expected a pair of layer names");
                int a = -1, b = -1;
                for (int k = 0; k < 32; ++k) {
                    if (t.names[k] == pairs[i][0].get<std::string>()) a = k;
                    if (t.names[k] == pairs[i][1].get<std::string>()) b = k;
                }
                if (a < 0 || b < 0) throw LoadError(file, where, "unknown layer name");
                t.interacts[a] &= ~(1u << b);
                t.interacts[b] &= ~(1u << a);
            }
        }
    }
    Table() = t;
}

int Layers::NameToLayer(const std::string& name) {
    EnsureLoaded();
    if (name.empty()) return -1;
    for (int i = 0; i < 32; ++i)
        if (Table().names[i] == name) return i;
    return -1;
}

std::string Layers::LayerToName(int layer) {
    EnsureLoaded();
    return layer >= 0 && layer < 32 ? Table().names[layer] : "";
}

int Layers::GetMask(std::initializer_list<std::string> names) {
    int mask = 0;
    for (const auto& n : names) {
        int l = NameToLayer(n);
        if (l >= 0) mask |= 1 << l;
    }
    return mask;
}

bool Layers::Interacts(int a, int b) {
    EnsureLoaded();
    if (a < 0 || a > 31 || b < 0 || b > 31) return false;
    return (Table().interacts[a] & (1u << b)) != 0;
}

}  // namespace engine
