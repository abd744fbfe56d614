#pragma once
#include <cstdint>

namespace engine::internal {

// A texture's copy in one GL context. Contexts get ids that are never reused, so a copy made for a
// context that has gone is recognised and made again.
struct GpuTexture {
    std::uint64_t context = 0;
    unsigned name = 0;
    std::uint64_t version = 0;
};

class GpuResources {
public:
    static std::uint64_t OpenContext();
    static void CloseContext(std::uint64_t context);
    static bool IsOpen(std::uint64_t context);
    // Deletion waits until the context's owner drains the queue on its own thread with the context current.
    static void QueueTextureDelete(std::uint64_t context, unsigned name);
    static void DeletePending(std::uint64_t context);
};

}  // namespace engine::internal
