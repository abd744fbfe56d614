#include "engine/core/Object.h"

namespace engine {
namespace internal {

namespace {
std::vector<uint32_t>& FreeList() {
    static std::vector<uint32_t> free;
    return free;
}
size_t& Live() {
    static size_t live = 0;
    return live;
}
}  // namespace

ObjectTable::Id ObjectTable::Register(Object* obj) {
    auto& slots = slots_;
    if (slots.empty()) slots.emplace_back();
    auto& free = FreeList();
    uint32_t index;
    if (!free.empty()) {
        index = free.back();
        free.pop_back();
    } else {
        index = static_cast<uint32_t>(slots.size());
        slots.push_back({});
    }
    slots[index].object = obj;
    ++Live();
    return {index, slots[index].generation};
}

void ObjectTable::Unregister(Id id) {
    auto& slots = slots_;
    if (id.index == 0 || id.index >= slots.size() || slots[id.index].generation != id.generation) return;
    slots[id.index].object = nullptr;
    ++slots[id.index].generation;
    FreeList().push_back(id.index);
    --Live();
}

size_t ObjectTable::LiveCount() { return Live(); }

}  // namespace internal

Object::Object() : id_(internal::ObjectTable::Register(this)) {}
Object::~Object() { internal::ObjectTable::Unregister(id_); }

}  // namespace engine
