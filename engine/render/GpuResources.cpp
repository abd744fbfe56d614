#include "engine/render/GpuResources.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <mutex>
#include <set>
#include <vector>

namespace engine::internal {
namespace {
struct Pending {
    std::uint64_t context;
    unsigned name;
};
struct State {
    std::mutex mutex;
    std::uint64_t next = 1;
    std::set<std::uint64_t> open;
    std::vector<Pending> textures;
};
// Never destroyed: textures held by other statics may let go of their copies during exit.
State& Get() {
    static State* state = new State;
    return *state;
}
}  // namespace

std::uint64_t GpuResources::OpenContext() {
    State& s = Get();
    std::lock_guard lock(s.mutex);
    std::uint64_t id = s.next++;
    s.open.insert(id);
    return id;
}

void GpuResources::CloseContext(std::uint64_t context) {
    State& s = Get();
    std::lock_guard lock(s.mutex);
    s.open.erase(context);
    std::erase_if(s.textures, [&](const Pending& p) { return p.context == context; });
}

bool GpuResources::IsOpen(std::uint64_t context) {
    State& s = Get();
    std::lock_guard lock(s.mutex);
    return s.open.count(context) > 0;
}

void GpuResources::QueueTextureDelete(std::uint64_t context, unsigned name) {
    State& s = Get();
    std::lock_guard lock(s.mutex);
    if (s.open.count(context)) s.textures.push_back({context, name});
}

void GpuResources::DeletePending(std::uint64_t context) {
    std::vector<GLuint> names;
    {
        State& s = Get();
        std::lock_guard lock(s.mutex);
        for (const Pending& p : s.textures)
            if (p.context == context) names.push_back(p.name);
        std::erase_if(s.textures, [&](const Pending& p) { return p.context == context; });
    }
    if (!names.empty()) glDeleteTextures(static_cast<GLsizei>(names.size()), names.data());
}

}  // namespace engine::internal
