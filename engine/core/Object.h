#pragma once
#include <cassert>
#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/SlotTable.h"

namespace engine {

class Object;

namespace internal {
// Process-wide table of live objects. A slot's generation is bumped when its object goes, so every
// handle to the old object reads empty, even after the slot is reused.
class ObjectTable {
public:
    using Id = SlotId<Object>;
    static Id Register(Object* obj) { return table_.Add(obj); }
    static void Unregister(Id id) { table_.Remove(id); }
    // Inline, on a table that needs no first-use check: every handle read comes through here.
    static Object* Lookup(Id id) {
        Object* const* object = table_.Find(id);
        return object ? *object : nullptr;
    }
    static size_t LiveCount() { return table_.LiveCount(); }

private:
    // Constant-initialised, so objects made during static initialisation find it ready.
    static constinit inline SlotTable<Object*, Object> table_;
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
    bool wasSet() const { return static_cast<bool>(id_); }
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
