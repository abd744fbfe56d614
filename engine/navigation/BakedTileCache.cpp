#include "engine/navigation/BakedTileCache.h"

#include <DetourAlloc.h>

#include <cstring>

namespace engine::internal {

BakedTileCache& BakedTileCache::Process() {
    static BakedTileCache cache;
    return cache;
}

uint64_t BakedTileCache::Hash(const std::vector<unsigned char>& inputs) {
    uint64_t h = 0xcbf29ce484222325ull;
    for (unsigned char c : inputs) {
        h ^= c;
        h *= 0x100000001b3ull;
    }
    return h;
}

bool BakedTileCache::Find(const std::vector<unsigned char>& inputs, unsigned char*& data, int& size) {
    data = nullptr;
    size = 0;
    std::lock_guard lock(mutex_);
    auto it = entries_.find(Hash(inputs));
    if (it == entries_.end() || it->second.inputs != inputs) return false;
    const std::vector<unsigned char>& tile = it->second.tile;
    if (!tile.empty()) {
        data = static_cast<unsigned char*>(dtAlloc(static_cast<int>(tile.size()), DT_ALLOC_PERM));
        if (!data) return false;
        std::memcpy(data, tile.data(), tile.size());
        size = static_cast<int>(tile.size());
    }
    ++hits_;
    return true;
}

void BakedTileCache::Keep(std::vector<unsigned char> inputs, const unsigned char* data, int size) {
    std::lock_guard lock(mutex_);
    const size_t added = inputs.size() + static_cast<size_t>(data ? size : 0);
    if (bytes_ + added > budgetBytes) {
        entries_.clear();
        bytes_ = 0;
    }
    if (added > budgetBytes) return;
    Entry entry;
    entry.inputs = std::move(inputs);
    if (data) entry.tile.assign(data, data + size);
    const uint64_t key = Hash(entry.inputs);
    if (auto old = entries_.find(key); old != entries_.end()) {
        bytes_ -= old->second.inputs.size() + old->second.tile.size();
        entries_.erase(old);
    }
    bytes_ += added;
    entries_.emplace(key, std::move(entry));
}

void BakedTileCache::Clear() {
    std::lock_guard lock(mutex_);
    entries_.clear();
    bytes_ = 0;
}

}  // namespace engine::internal
