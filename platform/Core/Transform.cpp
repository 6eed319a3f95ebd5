/*
 * Keeps the parent and child links of transforms and converts between local and world space. Only
 * local position, rotation and scale are stored; world values are worked out by recursing up the
 * parent chain, so moving a parent needs no update of its children. World setters do the reverse
 * and solve for the local value under the current parent. A parented transform is listed in its
 * parent's children, a root in its scene's root list, and SetParent moves it between the two
 * before it settles local values and active state.
 */
#include "platform/Core/Transform.h"

#include <algorithm>

#include "platform/Core/Hierarchy.h"
#include "platform/Core/Log.h"
#include "platform/Core/detail/Lifecycle.h"
#include "platform/Core/detail/World.h"

using namespace platform::detail;

namespace {
// Divides per axis, giving 0 where the divisor is 0, so a parent flattened on one axis yields 0
// there instead of infinity or NaN.
Vector3 Divide(const Vector3& a, const Vector3& b) {
    auto safe = [](float x, float y) { return y == 0 ? 0.0f : x / y; };
    return {safe(a.x, b.x), safe(a.y, b.y), safe(a.z, b.z)};
}
}  // namespace

// Unlinks from the parent only. The transform is then in no list, so the caller has to give it a
// new parent or add it as a root.
void Transform::Detach() {
    if (!parent_) return;
    auto& siblings = parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    parent_ = nullptr;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent_) return;
    GameObject* self = gameObject();
    if (!self->IsAlive() || (newParent && !newParent->gameObject()->IsAlive()) ||
        self->destroyed_ || (newParent && newParent->gameObject()->destroyed_)) {
        Debug::LogError("cannot parent '" + self->name() + "': one of the two is destroyed");
        return;
    }
    // A cycle would keep root() and the recursive world getters from ever ending.
    if (newParent && (newParent == this || newParent->IsChildOf(this))) {
        Debug::LogError("cannot parent '" + self->name() + "' under its own descendant '" +
                        newParent->gameObject()->name() + "'");
        return;
    }
    if (newParent && newParent->gameObject()->isTemplate() != self->isTemplate()) {
        Debug::LogError("cannot mix template and scene objects in one hierarchy: '" + self->name() +
                        "'");
        return;
    }
    // World values and the active state have to be read while the old parent is still linked;
    // after the switch they would come from the new chain.
    const Vector3 worldPos = position();
    const Quaternion worldRot = rotation();
    const Vector3 worldScale = lossyScale();
    const bool wasActive = self->activeInHierarchy();

    if (parent_)
        Detach();
    else
        RemoveRoot(*self);

    if (newParent) {
        parent_ = newParent;
        newParent->children_.push_back(this);
        // The subtree follows its new parent's scene; an object that becomes a root stays in the
        // scene it was in.
        int scene = newParent->gameObject()->sceneHandle();
        if (scene != self->sceneHandle()) self->SetSceneRecursive(scene);
    } else {
        AddRoot(*self, self->sceneHandle());
    }
    Hierarchy::Changed();

    if (worldPositionStays) {
        if (parent_) {
            // Solves for the local values that give the saved world values: world x 10 and scale 1
            // under an unrotated parent at x 4 with scale 2 become local x 3 and scale 0.5.
            localPosition = parent_->InverseTransformPoint(worldPos);
            localRotation = Quaternion::Inverse(parent_->rotation()) * worldRot;
            localScale = Divide(worldScale, parent_->lossyScale());
        } else {
            localPosition = worldPos;
            localRotation = worldRot;
            localScale = worldScale;
        }
    }

    if (self->isTemplate()) return;
    // Compared last, so that activation or deactivation starts from the final links and local
    // values.
    const bool nowActive = self->activeInHierarchy();
    if (!wasActive && nowActive)
        ActivateTree(*self);
    else if (wasActive && !nowActive)
        DeactivateTree(*self);
}

Transform* Transform::root() const {
    const Transform* t = this;
    while (t->parent_) t = t->parent_;
    return const_cast<Transform*>(t);
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount())
        throw std::out_of_range("child index " + std::to_string(index) + " out of range on '" +
                                gameObject()->name() + "'");
    return children_[static_cast<size_t>(index)];
}

Transform* Transform::Find(const std::string& path) const {
    const Transform* at = this;
    size_t start = 0;
    // The <= lets a trailing slash produce one last, empty name: "A/" looks under A for a child
    // whose name is empty.
    while (at && start <= path.size()) {
        size_t slash = path.find('/', start);
        std::string part =
            path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        // The first child with the name wins and there is no backtracking: if the first "A" has no
        // "B", "A/B" gives nullptr even when a second "A" has one.
        const Transform* next = nullptr;
        for (Transform* c : at->children_)
            if (c->gameObject()->name() == part) {
                next = c;
                break;
            }
        at = next;
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return const_cast<Transform*>(at);
}

int Transform::GetSiblingIndex() const {
    const std::vector<Transform*>* list = nullptr;
    std::vector<Transform*> roots;
    if (parent_) {
        list = &parent_->children_;
    } else if (SceneData* s = FindScene(gameObject()->sceneHandle())) {
        // A root's siblings are the roots of its scene, in that list's order.
        for (GameObject* g : s->roots) roots.push_back(g->transform());
        list = &roots;
    }
    if (!list) return 0;
    auto it = std::find(list->begin(), list->end(), this);
    return it == list->end() ? 0 : static_cast<int>(it - list->begin());
}

void Transform::SetSiblingIndex(int index) {
    if (parent_) {
        auto& list = parent_->children_;
        // Taken out first, so the index counts the remaining siblings: moving A to 1 in [A, B, C]
        // gives [B, A, C].
        list.erase(std::remove(list.begin(), list.end(), this), list.end());
        index = std::clamp(index, 0, static_cast<int>(list.size()));
        list.insert(list.begin() + index, this);
    } else {
        RemoveRoot(*gameObject());
        AddRoot(*gameObject(), gameObject()->sceneHandle(), std::max(0, index));
    }
    Hierarchy::Changed();
}

void Transform::SetAsLastSibling() {
    // Far above a real child count; SetSiblingIndex clamps it to the end of the parent's list.
    SetSiblingIndex(1 << 30);
}

// The walk starts at this transform, so it counts as a child of itself.
bool Transform::IsChildOf(const Transform* ancestor) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == ancestor) return true;
    return false;
}

Matrix4x4 Transform::localToWorldMatrix() const {
    Matrix4x4 local = Matrix4x4::TRS(localPosition, localRotation, localScale);
    return parent_ ? parent_->localToWorldMatrix() * local : local;
}

Vector3 Transform::position() const {
    // Its own rotation and scale do not move its origin, so only the parent chain is applied.
    return parent_ ? parent_->TransformPoint(localPosition) : localPosition;
}

void Transform::SetPosition(const Vector3& world) {
    localPosition = parent_ ? parent_->InverseTransformPoint(world) : world;
}

Quaternion Transform::rotation() const {
    return parent_ ? parent_->rotation() * localRotation : localRotation;
}

void Transform::SetRotation(const Quaternion& world) {
    localRotation = parent_ ? Quaternion::Inverse(parent_->rotation()) * world : world;
}

Vector3 Transform::lossyScale() const {
    if (!parent_) return localScale;
    return Vector3::Scale(parent_->lossyScale(), localScale);
}

Vector3 Transform::TransformPoint(const Vector3& local) const {
    // Scale, then rotation, then translation, then the same for each ancestor;
    // InverseTransformPoint has to mirror this order.
    Vector3 p = localRotation * Vector3::Scale(localScale, local) + localPosition;
    return parent_ ? parent_->TransformPoint(p) : p;
}

Vector3 Transform::InverseTransformPoint(const Vector3& world) const {
    // Ancestors are undone first, from the root down, then this transform's translation, rotation
    // and scale.
    Vector3 p = parent_ ? parent_->InverseTransformPoint(world) : world;
    return Divide(Quaternion::Inverse(localRotation) * (p - localPosition), localScale);
}

Vector3 Transform::InverseTransformDirection(const Vector3& world) const {
    return Quaternion::Inverse(rotation()) * world;
}

Vector3 Transform::TransformVector(const Vector3& local) const {
    // Like TransformPoint without the translations, so length changes with scale but position has
    // no effect.
    Vector3 v = localRotation * Vector3::Scale(localScale, local);
    return parent_ ? parent_->TransformVector(v) : v;
}

void Transform::Translate(const Vector3& delta, Space space) {
    // TransformDirection applies rotation only, so a Self move covers the same world distance
    // whatever the scale.
    SetPosition(position() + (space == Space::Self ? TransformDirection(delta) : delta));
}

void Transform::Rotate(const Vector3& eulerDegrees, Space space) {
    Quaternion q = Quaternion::Euler(eulerDegrees);
    // Multiplying on the right turns about the object's own axes, on the left about the world's.
    if (space == Space::Self)
        localRotation = localRotation * q;
    else
        SetRotation(q * rotation());
}

void Transform::Rotate(const Vector3& axis, float degrees, Space space) {
    Quaternion q = Quaternion::AngleAxis(degrees, axis);
    if (space == Space::Self)
        localRotation = localRotation * q;
    else
        SetRotation(q * rotation());
}

void Transform::LookAt(const Vector3& worldTarget, const Vector3& worldUp) {
    Vector3 dir = worldTarget - position();
    // A target within about 1e-6 units gives no usable direction, so the rotation is kept.
    if (dir.sqrMagnitude() < 1e-12f) return;
    SetRotation(Quaternion::LookRotation(dir, worldUp));
}
