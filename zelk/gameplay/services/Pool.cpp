#include "zelk/gameplay/services/Pool.h"

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "zelk/gameplay/services/PooledItem.h"

namespace ZELK {

engine::Ref<engine::Transform> Pool::UnmanagedPooledObjectParent;

namespace {

using Key = std::uint64_t;

Key KeyOf(const engine::Object& obj) { return obj.id().Key(); }

struct PoolState {
    // Template → its released copies, used as a stack.
    std::unordered_map<Key, std::vector<engine::Ref<engine::GameObject>>> poolDictionary;
    // Every copy the pool made or registered → its template. Never shrinks.
    std::unordered_map<Key, Key> templateMap;
    int poolCount = 0;
};

PoolState& State() {
    static PoolState s;
    return s;
}

const bool kResetRegistered = [] {
    engine::Application::AddResetHook([] {
        State() = PoolState{};
        Pool::UnmanagedPooledObjectParent.reset();
    });
    return true;
}();

std::vector<engine::Ref<engine::GameObject>>& ListFor(Key original) {
    PoolState& s = State();
    auto it = s.poolDictionary.find(original);
    if (it == s.poolDictionary.end()) {
        it = s.poolDictionary.emplace(original, std::vector<engine::Ref<engine::GameObject>>{}).first;
        s.poolCount += 1;
    }
    return it->second;
}

engine::Transform* EnsureKeeper() {
    if (engine::Transform* t = Pool::UnmanagedPooledObjectParent.get()) return t;
    engine::GameObject* keeper = engine::FindGameObject("PoolKeeper");
    if (!keeper) keeper = engine::GameObject::Create("PoolKeeper");
    Pool::UnmanagedPooledObjectParent = &keeper->transform();
    return &keeper->transform();
}

}  // namespace

engine::GameObject* Pool::Instantiate(engine::GameObject& original, engine::Vector3 position,
                                      engine::Quaternion rotation, engine::Transform* parent) {
    (void)kResetRegistered;
    Key key = KeyOf(original);
    auto& list = ListFor(key);
    engine::Transform* keeper = EnsureKeeper();
    std::erase_if(list, [](const engine::Ref<engine::GameObject>& r) { return !r; });
    if (!parent) parent = keeper;

    engine::GameObject* copy = nullptr;
    if (!list.empty()) {
        engine::Ref<engine::GameObject> entry = list.back();
        list.pop_back();
        copy = entry.get();
        if (!copy) {
            engine::Log::Error("isnull");
            return nullptr;
        }
        PooledItem* item = copy->GetComponent<PooledItem>();
        if (item) {
            if (item->alive) engine::Log::Error("Pool Error On - " + copy->name);
            item->useCount += 1;
            item->alive = true;
        }
        copy->SetActive(true);
    } else {
        copy = engine::Instantiate(original, position, rotation, nullptr);
        // A template cut from a pooled copy already carries a marker; reuse it rather than stack a second.
        PooledItem* item = copy->GetComponent<PooledItem>();
        if (!item) item = copy->AddComponent<PooledItem>();
        item->original = engine::PrefabRef(&original);
        item->alive = true;
        item->useCount = 1;
        State().templateMap[KeyOf(*copy)] = key;
    }

    engine::Transform& t = copy->transform();
    if (t.parent() != parent) t.SetParent(parent, true);
    t.SetPosition(position);
    t.SetRotation(rotation);
    return copy;
}

engine::GameObject* Pool::Instantiate(engine::GameObject& original, engine::Transform* parent) {
    return Instantiate(original, engine::Vector3::zero(), engine::Quaternion::identity(), parent);
}

engine::GameObject* Pool::Instantiate(const engine::PrefabRef& original, engine::Vector3 position,
                                      engine::Quaternion rotation, engine::Transform* parent) {
    engine::GameObject* root = original.get();
    if (!root) {
        engine::Log::Error("Pool.Instantiate: the template is missing");
        return nullptr;
    }
    return Instantiate(*root, position, rotation, parent);
}

engine::GameObject* Pool::Instantiate(const engine::PrefabRef& original, engine::Transform* parent) {
    return Instantiate(original, engine::Vector3::zero(), engine::Quaternion::identity(), parent);
}

void Pool::Destroy(engine::Ref<engine::GameObject> object, bool shouldTrash) {
    engine::GameObject* go = object.get();
    if (!go) return;
    PoolState& s = State();
    auto found = s.templateMap.find(KeyOf(*go));
    if (found == s.templateMap.end()) {
        engine::Destroy(go);
        return;
    }
    auto& list = ListFor(found->second);
    PooledItem* item = go->GetComponent<PooledItem>();
    if (item && !item->alive) {
        engine::Log::Warning("Tried to destroy an object twice - " + go->name);
        return;
    }
    if (item) item->alive = false;
    go->SetActive(false);
    list.push_back(go);
    if (shouldTrash) {
        engine::Transform* trash = UnmanagedPooledObjectParent.get();
        if (!trash) {
            trash = &engine::GameObject::Create("PoolManager")->transform();
            UnmanagedPooledObjectParent = trash;
        }
        go->transform().SetParent(trash, true);
    }
}

bool Pool::IsPooled(engine::Ref<engine::GameObject> object) {
    engine::GameObject* go = object.get();
    return go && State().templateMap.count(KeyOf(*go)) > 0;
}

void Pool::RegisterToPool(engine::Ref<PooledItem> item) {
    PooledItem* pi = item.get();
    if (!pi) {
        engine::Log::Error("Pre pooled item is null");
        return;
    }
    engine::GameObject* original = pi->original.get();
    if (!original) {
        engine::Log::Error("Pre pooled item \"" + pi->gameObject().name + "\" has no template");
        return;
    }
    auto& list = ListFor(KeyOf(*original));
    engine::GameObject& go = pi->gameObject();
    State().templateMap[KeyOf(go)] = KeyOf(*original);
    list.push_back(&go);
    go.SetActive(false);
}

int Pool::poolCount() { return State().poolCount; }

int Pool::ReleasedCount(const engine::GameObject& original) {
    auto it = State().poolDictionary.find(KeyOf(original));
    return it == State().poolDictionary.end() ? 0 : static_cast<int>(it->second.size());
}

}  // namespace ZELK
