#pragma once
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <unordered_map>
#include <vector>

namespace engine::internal {

// Detour tile data already baked in this process, by everything its bake read (settings, the tile's
// bounds, its triangles and solids, written out by the builder as `inputs`). The same level played
// again, or the same tower falling again, reuses the tile instead of baking it: Recast gives the same
// bytes for the same inputs. Entries are compared in full, not by hash alone. Past `budgetBytes` the
// cache starts over.
class BakedTileCache {
public:
    static BakedTileCache& Process();

    // A copy of the cached tile, allocated as Detour frees it (dtAlloc), in `data`/`size`; null data
    // for a tile baked empty. False when these inputs were never baked.
    bool Find(const std::vector<unsigned char>& inputs, unsigned char*& data, int& size);
    // Keeps a copy of a fresh bake's data (before Detour links it; null for an empty tile).
    void Keep(std::vector<unsigned char> inputs, const unsigned char* data, int size);
    void Clear();

    size_t budgetBytes = size_t{32} << 20;
    size_t bytes() const { return bytes_; }
    // Tiles handed out instead of baked, since the process began.
    uint64_t hits() const { return hits_; }

private:
    struct Entry {
        std::vector<unsigned char> inputs;
        std::vector<unsigned char> tile;
    };
    static uint64_t Hash(const std::vector<unsigned char>& inputs);

    std::mutex mutex_;
    std::unordered_map<uint64_t, Entry> entries_;
    size_t bytes_ = 0;
    uint64_t hits_ = 0;
};

}  // namespace engine::internal
