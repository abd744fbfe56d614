/*
 * Keeps the tree of transforms and converts between local and world placement. Only local values
 * are authoritative; the world placement of a child is worked out from its parent's and kept in
 * world_ until version() changes. Each write to a local value therefore has to be followed by
 * Touch(), and a position write by Moved() as well. SetParent relinks the tree first and converts
 * placements afterwards, because the setters read the current parent.
 */
#include "engine/core/Transform.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace engine {
namespace {
Vector3 SafeDivide(Vector3 v, Vector3 s) {
    // An axis with zero scale cannot be undone, so it gives 0 instead of infinity or NaN.
    return {s.x != 0 ? v.x / s.x : 0.0f, s.y != 0 ? v.y / s.y : 0.0f, s.z != 0 ? v.z / s.z : 0.0f};
}
}  // namespace

Transform* Transform::Find(const std::string& path) const {
    const Transform* cur = this;
    size_t start = 0;
    // Each part goes down one level and takes the first child of that name, without trying a later
    // namesake if the rest of the path fails. Empty parts are skipped, so "a//b" equals "a/b" and
    // an empty path gives this transform.
    while (cur && start <= path.size()) {
        size_t slash = path.find('/', start);
        std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        if (!part.empty()) {
            const Transform* next = nullptr;
            for (Transform* c : cur->children_)
                if (c->gameObject().name == part) {
                    next = c;
                    break;
                }
            cur = next;
        }
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return const_cast<Transform*>(cur);
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return t;
}

int Transform::GetSiblingIndex() const {
    if (!parent_) {
        if (Scene* s = gameObject().scene()) {
            auto& roots = s->rootObjects();
            auto it = std::find(roots.begin(), roots.end(), &gameObject());
            return it == roots.end() ? 0 : static_cast<int>(it - roots.begin());
        }
        return 0;
    }
    auto it = std::find(parent_->children_.begin(), parent_->children_.end(), this);
    return static_cast<int>(it - parent_->children_.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!parent_) return;
    auto& v = parent_->children_;
    // Taken out before clamping, so the index counts the remaining siblings: with three children,
    // index 9 becomes 2, the last place.
    v.erase(std::find(v.begin(), v.end(), this));
    index = std::clamp(index, 0, static_cast<int>(v.size()));
    v.insert(v.begin() + index, this);
}

bool Transform::IsChildOf(const Transform& other) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == &other) return true;
    return false;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_) return;
    if (parent && parent->IsChildOf(*this)) return;  // would make a cycle
    // World values and activity are read before relinking, since both depend on the old parent.
    Vector3 wp = position();
    Quaternion wr = rotation();
    Vector3 ws = lossyScale();
    bool wasActive = gameObject().activeInHierarchy();
    const bool wasTemplate = gameObject().isTemplate_;
    if (parent_) {
        auto& v = parent_->children_;
        v.erase(std::find(v.begin(), v.end(), this));
    } else if (Scene* s = gameObject().scene_) {
        s->RemoveRoot(&gameObject());
    }
    parent_ = parent;
    if (parent_) {
        parent_->children_.push_back(this);
        gameObject().scene_ = parent_->gameObject().scene_;
        gameObject().isTemplate_ = parent_->gameObject().isTemplate_;
    } else if (Scene* s = gameObject().scene_) {
        s->AddRoot(&gameObject());
    }
    // Children follow the root's scene.
    std::vector<Transform*> stack(children_.begin(), children_.end());
    while (!stack.empty()) {
        Transform* t = stack.back();
        stack.pop_back();
        t->gameObject().scene_ = gameObject().scene_;
        stack.insert(stack.end(), t->children_.begin(), t->children_.end());
    }
    if (worldPositionStays) {
        SetPosition(wp);
        SetRotation(wr);
        Vector3 ps = parent_ ? parent_->lossyScale() : Vector3::one();
        // A world scale of 6 under a parent scale of 3 becomes a local scale of 2.
        localScale_ = SafeDivide(ws, ps);
    }
    // Needed even when local values stay: with an own stamp of 12 and parents at 9 and 7,
    // version() would stay 12 and the placement under the old parent would pass as current.
    Touch();
    Moved();
    gameObject().RefreshChainActive();
    if (gameObject().isTemplate_ != wasTemplate) gameObject().TellWorldActivity();
    gameObject().HierarchyActivityChanged(wasActive);
}

const Transform::Placement& Transform::PlaceAnew(uint64_t v) const {
    if (!parent_) {
        world_ = {v, localPosition_, localRotation_, localScale_};
        return world_;
    }
    const Placement& p = parent_->WorldPlacement();
    // With an unrotated parent at x = 10 and scale 2, local x = 1 lands at 12.
    world_.position = p.position + p.rotation * Vector3::Scale(p.scale, localPosition_);
    world_.rotation = p.rotation * localRotation_;
    world_.scale = Vector3::Scale(p.scale, localScale_);
    world_.version = v;
    return world_;
}

// Both read the parent's placement once, not once for each of its parts.
void Transform::SetPosition(Vector3 p) {
    if (!parent_) {
        localPosition_ = p;
    } else {
        const Placement& up = parent_->WorldPlacement();
        // The inverse of PlaceAnew, undoing offset, rotation and scale in that order: 12 under
        // that same parent gives (12 - 10) / 2 = 1.
        localPosition_ = SafeDivide(Quaternion::Inverse(up.rotation) * (p - up.position), up.scale);
    }
    Touch();
    Moved();
}

void Transform::SetRotation(Quaternion q) {
    localRotation_ =
        parent_ ? (Quaternion::Inverse(parent_->WorldPlacement().rotation) * q).normalized() : q.normalized();
    Touch();
}

void Transform::SetPositionAndRotation(Vector3 p, Quaternion q) {
    SetPosition(p);
    SetRotation(q);
}

void Transform::LookAt(Vector3 worldPoint, Vector3 up) {
    Vector3 d = worldPoint - position();
    // A point at the transform's own position gives no direction, so the rotation stays.
    if (d.sqrMagnitude() > 0) SetRotation(Quaternion::LookRotation(d, up));
}

Matrix4x4 Transform::localToWorldMatrix() const {
    Matrix4x4 local = Matrix4x4::TRS(localPosition_, localRotation_, localScale_);
    // Multiplied up the chain on each call, not kept. Unlike the kept placement, a matrix can hold
    // the shear of a rotated child under an unevenly scaled parent.
    return parent_ ? parent_->localToWorldMatrix() * local : local;
}

}  // namespace engine

namespace engine {

void Transform::Rotate(Vector3 eulerDegrees, Space relativeTo) {
    if (relativeTo == Space::Self)
        Rotate(eulerDegrees);
    else
        SetRotation(Quaternion::Euler(eulerDegrees) * rotation());
}

}  // namespace engine
