#pragma once
#include <cassert>
#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

namespace engine {

class Object;

namespace internal {
// Process-wide table of live objects. A slot's generation is bumped when its object goes, so every
// handle to the old object reads empty, even after the slot is reused.
class ObjectTable {
public:
    struct Id {
        uint32_t index = 0;  // 0 is never used: a zero id is the null handle
        uint32_t generation = 0;
    };
    static Id Register(Object* obj);
    static void Unregister(Id id);
    // Inline, on a table that needs no first-use check: every handle read comes through here.
    static Object* Lookup(Id id) {
        if (id.index == 0 || id.index >= slots_.size()) return nullptr;
        const Slot& slot = slots_[id.index];
        return slot.generation == id.generation ? slot.object : nullptr;
    }
    static size_t LiveCount();

private:
    struct Slot {
        Object* object = nullptr;
        uint32_t generation = 1;
    };
    // Constant-initialised, so objects made during static initialisation find it ready. Slot 0 is
    // never handed out.
    static constinit inline std::vector<Slot> slots_;
};
}  // namespace internal

// Base of everything the scene holds: game objects, components and loaded assets.
class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    std::string name;
    int GetInstanceID() const { return static_cast<int>(id_.index); }
    internal::ObjectTable::Id id() const { return id_; }

private:
    internal::ObjectTable::Id id_;
};

// Weak handle to an object: reads as empty once the object is destroyed.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* obj) {
        if (obj) id_ = static_cast<const Object*>(obj)->id();
    }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.get())) {}

    T* get() const { return static_cast<T*>(internal::ObjectTable::Lookup(id_)); }
    T* operator->() const {
        T* p = get();
        assert(p && "dereferencing an empty Ref");
        return p;
    }
    T& operator*() const { return *operator->(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }
    bool operator==(const T* p) const { return get() == p; }
    // True while set to something, even if it is gone since; used to tell "never set" from "destroyed".
    bool wasSet() const { return id_.index != 0; }
    void reset() { id_ = {}; }

private:
    internal::ObjectTable::Id id_;
};

// Checked downcast of a handle.
template <class T, class U>
Ref<T> RefCast(const Ref<U>& r) {
    return Ref<T>(dynamic_cast<T*>(r.get()));
}

}  // namespace engine
