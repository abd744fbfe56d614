#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"

namespace engine {
class Rigidbody;
}

namespace ZELK {

// Small shared chores: random spread and shuffling, list helpers, hierarchy copies and searches, delays.
class Handy {
public:
    // baseValue × (1 + r), r uniform in −deviationFraction..+deviationFraction, both ends included.
    static float Deviate(float baseValue, float deviationFraction);

    // Reorders in place into a uniformly random permutation drawn from the global generator.
    template <class T>
    static void Shuffle(std::vector<T>& list) {
        std::vector<int> remaining;
        remaining.reserve(list.size());
        for (size_t i = 0; i < list.size(); ++i) remaining.push_back(static_cast<int>(i));
        std::vector<T> drawn;
        drawn.reserve(list.size());
        for (size_t n = 0; n < list.size(); ++n) {
            int pick = engine::Random::Range(0, static_cast<int>(remaining.size()));
            drawn.push_back(list[static_cast<size_t>(remaining[static_cast<size_t>(pick)])]);
            remaining.erase(remaining.begin() + pick);
        }
        for (size_t i = 0; i < list.size(); ++i) list[i] = drawn[i];
    }

    // The element, or T's default with an error line when the index is outside the list.
    template <class T>
    static T SafeIndex(const std::vector<T>& list, int index) {
        if (index < 0 || index >= static_cast<int>(list.size())) {
            engine::Log::Error("Index out of bounds! Default is returned");
            return T{};
        }
        return list[static_cast<size_t>(index)];
    }

    // Drops from the end or appends defaults until the count is newSize; a missing list stays missing.
    template <class T>
    static void Resize(std::vector<T>* list, int newSize) {
        if (!list) return;
        list->resize(static_cast<size_t>(newSize < 0 ? 0 : newSize));
    }
    template <class T>
    static void Resize(std::vector<T>& list, int newSize) {
        Resize(&list, newSize);
    }

    // Among the active script components, in the engine's listing order, the first whose object
    // carries a T (T may be an interface): that T; none when there is none.
    template <class T>
    static T* GetFirstImplementationOfType() {
        for (engine::Component* c : engine::FindObjectsOfType<engine::Component>()) {
            if (dynamic_cast<engine::Transform*>(c)) continue;
            if (T* t = c->gameObject().GetComponent<T>()) return t;
        }
        return nullptr;
    }

    // A new object named like the sample (empty, or a copy of its object) under newParent, with the
    // sample's local position and rotation.
    static engine::Transform* Duplicate_WithLocalVals(engine::Transform& sample, engine::Transform* newParent,
                                                      bool isEmpty);
    static void SetParent_WithSameLocals(engine::Transform& node, engine::Transform* newParent);
    static void SetParentWithLocalsLikeAnother(engine::Transform& node, engine::Transform* newParent,
                                               const engine::Transform& sample);

    // The shared list `trlist`, cleared and refilled on every call: the first T on each node of the
    // root's subtree, depth first in pre-order; the root's own only when getRoot. Copy it to keep it.
    template <class T>
    static std::vector<engine::Component*>& GetAllOfType(engine::Transform& root, bool getRoot) {
        return CollectAll(root, getRoot, [](engine::GameObject& go) -> engine::Component* {
            return dynamic_cast<engine::Component*>(go.GetComponent<T>());
        });
    }
    static std::vector<engine::Component*>& trlist();

    // On the owner (if it exists and its object is active itself): waits while shouldWait holds,
    // then `delay` seconds of scaled time, then runs the action. Stops with the owner.
    static void DoAfter(engine::Component* owner, std::function<void()> action, float delay,
                        std::function<bool()> shouldWait = nullptr);

    // Angular velocity (velocity.z × mult, its current y, velocity.x × mult).
    static void SetHorizontalSpinByVelocity(engine::Rigidbody& body, engine::Vector3 velocity, float mult);

    // o = overcutRatio / (1 − unreachableRatio); (1 − (1 − progress/completionDilution)²) × (1 − o), in 0..1.
    static float EvaluatePerformance(float progress, float overcutRatio, float completionDilution,
                                     float unreachableRatio);
    static float DisplayValueOfSatisFection(float performance, float SATISFACTION_MIDPOINT, float grace);

    // Development-view drawings; there is no debug drawing facility, so they draw nothing.
    static void DrawArcYaxis(engine::Vector3 position, engine::Vector3 direction, float radius, float angle,
                             int divisions, engine::Color fill, engine::Color border);
    static void DrawDiscYaxis(engine::Vector3 position, float radius, int divisions, engine::Color fill,
                              engine::Color border);
    static void DrawSight(const engine::Transform& node, float range, float angle, engine::Color color,
                          int divisions);
    static void LogOnce(const std::string&) {}

private:
    static std::vector<engine::Component*>& CollectAll(
        engine::Transform& root, bool getRoot,
        const std::function<engine::Component*(engine::GameObject&)>& pick);
};

}  // namespace ZELK
