#pragma once
#include <functional>
#include <vector>

#include "engine/core/GameObject.h"
#include "zelk/extensions/Centralizer.h"

namespace ZELK {

// Small operations on any component or hierarchy node.
class ComponentExtender {
public:
    // An owned one-shot action on scaled game time: dropped, unrun, if the component goes first.
    static void Add_DelayedAct(engine::Component* component, Action act, float delay) {
        Centralizer::Add_DelayedMonoAct(component, std::move(act), delay, false);
    }

    // The nearest T on the node itself, then its parent, and so on up; nullptr past the top.
    template <class T>
    static T* GetHigherComponent(const engine::Transform* node) {
        for (const engine::Transform* t = node; t; t = t->parent())
            if (T* c = t->gameObject().GetComponent<T>()) return c;
        return nullptr;
    }
    template <class T>
    static T* GetHigherComponent(const engine::Component* component) {
        return component ? GetHigherComponent<T>(&component->transform()) : nullptr;
    }
    template <class T>
    static T* GetHigherComponent(const engine::GameObject* node) {
        return node ? GetHigherComponent<T>(&node->transform()) : nullptr;
    }

    // Depth first, pre-order, active or not: the first T of root, then of every node below it.
    template <class T>
    static std::vector<T*>& GetAll(const engine::Transform& root, std::vector<T*>& list) {
        if (T* c = root.gameObject().GetComponent<T>()) list.push_back(c);
        for (engine::Transform* child : root.children()) GetAll<T>(*child, list);
        return list;
    }
    template <class T>
    static std::vector<T*> GetAll(const engine::Transform& root) {
        std::vector<T*> list;
        GetAll<T>(root, list);
        return list;
    }

    template <class T>
    static void OnEvery(const std::vector<T*>& list, const std::function<void(T*)>& action) {
        if (!action) return;
        for (T* item : list) action(item);
    }
};

}  // namespace ZELK
