#include "engine/core/Layers.h"

#include <array>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/JsonFile.h"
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
    const std::string file = "layers.json";
    std::ifstream in(std::filesystem::path(assetDir) / file);
    if (in) {
        std::stringstream text;
        text << in.rdbuf();
        nlohmann::json j = JsonFile::Parse(text.str(), file);
        if (!j.is_object()) throw LoadError(file, "", "expected an object with \"layers\"");
        for (auto it = j.begin(); it != j.end(); ++it)
            if (it.key() != "about" && it.key() != "layers" && it.key() != "ignore")
                throw LoadError(file, it.key(), "unknown key \"" + it.key() + "\"");
        if (!j.contains("layers") || !j["layers"].is_array() || j["layers"].size() > 32)
            throw LoadError(file, "layers", "expected a list of at most 32 layer names");
        for (size_t i = 0; i < j["layers"].size(); ++i) {
            std::string where = "layers[" + std::to_string(i) + "]";
            if (!j["layers"][i].is_string()) throw LoadError(file, where, "expected text");
            std::string name = j["layers"][i].get<std::string>();
            for (size_t k = 0; k < i && !name.empty(); ++k)
                if (t.names[k] == name) throw LoadError(file, where, "layer \"" + name + "\" is named twice");
            t.names[i] = name;
        }
        if (j.contains("ignore")) {
            const auto& pairs = j["ignore"];
            if (!pairs.is_array()) throw LoadError(file, "ignore", "expected a list of pairs of layer names");
            for (size_t i = 0; i < pairs.size(); ++i) {
                std::string where = "ignore[" + std::to_string(i) + "]";
                if (!pairs[i].is_array() || pairs[i].size() != 2 || !pairs[i][0].is_string() ||
                    !pairs[i][1].is_string())
                    throw LoadError(file, where, "expected a pair of layer names");
                int layer[2] = {-1, -1};
                for (size_t side = 0; side < 2; ++side) {
                    std::string name = pairs[i][side].get<std::string>();
                    for (int k = 0; k < 32 && !name.empty(); ++k)
                        if (t.names[k] == name) layer[side] = k;
                    if (layer[side] < 0)
                        throw LoadError(file, where + "[" + std::to_string(side) + "]",
                                        "unknown layer \"" + name + "\"");
                }
                t.interacts[layer[0]] &= ~(1u << layer[1]);
                t.interacts[layer[1]] &= ~(1u << layer[0]);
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
