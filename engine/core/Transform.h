#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Space.h"

namespace engine {

namespace internal {
// Bumped by every change of any transform; versions are drawn from it.
inline uint64_t transformStamp = 0;
}  // namespace internal

// Placement of a game object relative to its parent. Every game object has exactly one.
class Transform final : public Component {
public:
    Transform* parent() const { return parent_; }
    const std::vector<Transform*>& children() const { return children_; }
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int index) const { return children_.at(static_cast<size_t>(index)); }
    Transform* Find(const std::string& path) const;  // "a/b/c" by child names, first match
    Transform* root();
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    bool IsChildOf(const Transform& other) const;  // true for itself too

    // worldPositionStays keeps the world placement; otherwise the local values are kept.
    void SetParent(Transform* parent, bool worldPositionStays = true);

    Vector3 localPosition() const { return localPosition_; }
    Quaternion localRotation() const { return localRotation_; }
    Vector3 localScale() const { return localScale_; }
    Vector3 localEulerAngles() const { return localRotation_.eulerAngles(); }
    // Inline: they run for every moving thing of every frame.
    void SetLocalPosition(Vector3 p) {
        localPosition_ = p;
        Touch();
        Moved();
    }
    void SetLocalRotation(Quaternion q) {
        localRotation_ = q.normalized();
        Touch();
    }
    void SetLocalScale(Vector3 s) {
        localScale_ = s;
        Touch();
    }
    void SetLocalEulerAngles(Vector3 e) { SetLocalRotation(Quaternion::Euler(e)); }

    Vector3 position() const { return parent_ ? WorldPlacement().position : localPosition_; }
    Quaternion rotation() const { return parent_ ? WorldPlacement().rotation : localRotation_; }
    Vector3 eulerAngles() const { return rotation().eulerAngles(); }
    Vector3 lossyScale() const { return parent_ ? WorldPlacement().scale : localScale_; }
    // All three at once, for callers that want them together: one walk up the parents, not three.
    void GetWorld(Vector3& position, Quaternion& rotation, Vector3& scale) const {
        if (!parent_) {
            position = localPosition_;
            rotation = localRotation_;
            scale = localScale_;
            return;
        }
        const Placement& w = WorldPlacement();
        position = w.position;
        rotation = w.rotation;
        scale = w.scale;
    }
    void SetPosition(Vector3 p);
    void SetRotation(Quaternion q);
    void SetEulerAngles(Vector3 e) { SetRotation(Quaternion::Euler(e)); }
    void SetPositionAndRotation(Vector3 p, Quaternion q);

    Vector3 forward() const { return rotation() * Vector3::forward(); }
    Vector3 right() const { return rotation() * Vector3::right(); }
    Vector3 up() const { return rotation() * Vector3::up(); }
    void SetForward(Vector3 f) { SetRotation(Quaternion::LookRotation(f)); }
    void LookAt(Vector3 worldPoint, Vector3 up = Vector3::up());
    void Translate(Vector3 delta) { SetPosition(position() + delta); }
    void Rotate(Vector3 eulerDegrees) { SetLocalRotation(localRotation_ * Quaternion::Euler(eulerDegrees)); }
    // About the object's own axes (as above) or about the world's.
    void Rotate(Vector3 eulerDegrees, Space relativeTo);

    Matrix4x4 localToWorldMatrix() const;
    Matrix4x4 worldToLocalMatrix() const { return localToWorldMatrix().inverse(); }
    Vector3 TransformPoint(Vector3 p) const { return localToWorldMatrix().MultiplyPoint3x4(p); }
    Vector3 InverseTransformPoint(Vector3 p) const { return worldToLocalMatrix().MultiplyPoint3x4(p); }
    Vector3 TransformDirection(Vector3 d) const { return rotation() * d; }
    Vector3 InverseTransformDirection(Vector3 d) const { return Quaternion::Inverse(rotation()) * d; }

    // Grows whenever this transform or one of its parents is placed anew; lets services sync only what moved.
    uint64_t version() const {
        uint64_t v = stamp_;
        for (const Transform* p = parent_; p; p = p->parent_) v = v < p->stamp_ ? p->stamp_ : v;
        return v;
    }

    // A transform marked here counts its own position writes (not its parents') in trackedMoves(), so
    // that an index of tracked things knows when to rebuild without looking at each of them.
    void SetMoveTracked(bool tracked) { moveTracked_ = tracked; }
    static uint64_t trackedMoves() { return trackedMoves_; }

private:
    friend class GameObject;
    friend class internal::World;
    // The world placement of a child, kept until its version moves: worked out from the parent's the
    // same way each time, so a kept value is the one a fresh walk up the chain would give.
    struct Placement {
        uint64_t version = ~uint64_t{0};  // none yet
        Vector3 position;
        Quaternion rotation;
        Vector3 scale;
    };
    // Inline for the usual case, a placement still current; working it out again is out of line.
    const Placement& WorldPlacement() const {
        const uint64_t v = version();
        return world_.version == v ? world_ : PlaceAnew(v);
    }
    const Placement& PlaceAnew(uint64_t version) const;
    void Touch() { stamp_ = ++internal::transformStamp; }
    void Moved() {
        if (moveTracked_) ++trackedMoves_;
    }
    static inline uint64_t trackedMoves_ = 0;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    Vector3 localPosition_;
    Quaternion localRotation_;
    Vector3 localScale_ = Vector3::one();
    uint64_t stamp_ = 0;
    mutable Placement world_;
    bool moveTracked_ = false;
};

}  // namespace engine
