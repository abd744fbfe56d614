#pragma once
#include <cstdint>
#include <initializer_list>
#include <string>

namespace engine {

// The 32 named layers and which pairs of layers interact, from assets/layers.json.
class Layers {
public:
    static int NameToLayer(const std::string& name);  // -1 when unknown
    static std::string LayerToName(int layer);        // "" when unnamed
    static int GetMask(std::initializer_list<std::string> names);
    static bool Interacts(int layerA, int layerB);
    // Reloads from the asset folder of the running Application; throws LoadError on a bad file.
    static void Load(const std::string& assetDir);
};

// A set of layers as a bit mask. In data files: a number, or a list of layer names.
struct LayerMask {
    int value = 0;
    constexpr LayerMask() = default;
    constexpr LayerMask(int v) : value(v) {}
    operator int() const { return value; }
    bool Contains(int layer) const { return layer >= 0 && layer < 32 && (value & (1 << layer)) != 0; }
    static constexpr int Everything = ~0;
};

}  // namespace engine
