/*
 * Keeps an object's components, its place in the transform tree and its active state in step with
 * each other. Components enter through Attach, which gives them a serial, files them in the list
 * and activates them if the object is live. Switching the object on or off compares the state of
 * the whole ancestor chain before and after, and hands real changes to the tree-wide activation
 * helpers. Components that are replaced or arrive too late move to the world's dead list instead
 * of being freed on the spot.
 */
#include "platform/Core/GameObject.h"

#include <algorithm>

#include "platform/Core/Component.h"
#include "platform/Core/Hierarchy.h"
#include "platform/Core/Log.h"
#include "platform/Core/Transform.h"
#include "platform/Core/TypeInfo.h"
#include "platform/Core/detail/Lifecycle.h"
#include "platform/Core/detail/World.h"

using namespace platform::detail;

GameObject* GameObject::Create(const std::string& name) {
    return NewGameObject(name, world().activeScene);
}

GameObject::~GameObject() = default;

std::vector<const GameObject*> GameObject::Tree(bool includeInactive) const {
    std::vector<const GameObject*> out;
    if (!includeInactive && !activeInHierarchy()) return out;
    std::vector<const GameObject*> stack{this};
    while (!stack.empty()) {
        const GameObject* g = stack.back();
        stack.pop_back();
        out.push_back(g);
        // Children are pushed last to first so that they pop first to last, giving parent-first
        // order: a root with children A and B yields root, A, everything under A, then B.
        for (int i = g->transform_->childCount() - 1; i >= 0; --i) {
            const GameObject* child = g->transform_->GetChild(i)->gameObject();
            // The child's own flag is enough here, since its ancestors passed the same test on the
            // way down.
            if (includeInactive || child->activeSelf_) stack.push_back(child);
        }
    }
    return out;
}

std::vector<const GameObject*> GameObject::Ancestry() const {
    std::vector<const GameObject*> out;
    for (const Transform* t = transform_; t; t = t->parent()) out.push_back(t->gameObject());
    return out;
}

// Starts with the object itself, so one switched-off flag anywhere up to the root makes it
// inactive. Only this object's destroyed_ is tested, not that of its ancestors.
bool GameObject::activeInHierarchy() const {
    for (const Transform* t = transform_; t; t = t->parent())
        if (!t->gameObject()->activeSelf_) return false;
    return !destroyed_;
}

void GameObject::SetActive(bool value) {
    if (activeSelf_ == value || destroyed_) return;
    bool was = activeInHierarchy();
    activeSelf_ = value;
    Hierarchy::Toggled();
    if (isTemplate()) return;
    // Under an inactive parent both values are false: the flag changes but no lifecycle call runs.
    bool now = activeInHierarchy();
    if (!was && now)
        ActivateTree(*this);
    else if (was && !now)
        DeactivateTree(*this);
}

bool GameObject::Gone(const Component* component) {
    return component->destroyed_;
}

bool GameObject::IsA(const Component* component, const TypeInfo* type,
                     bool (*cast)(const Component*)) {
    if (component->destroyed_) return false;
    const TypeInfo* own = component->typeInfo();
    if (own == type && own) return true;
    // Without both type entries and a non-negative id there is no cache slot, so the cast is made
    // each time.
    if (!own || !type || type->id < 0) return cast(component);
    // A component's entry is that of its own C++ type (it is attached with its typeid), so one
    // dynamic_cast answers for every component of the type.
    auto& known = own->isKnownA;
    const auto slot = static_cast<std::size_t>(type->id);
    // Slots hold -1 for not asked yet, 0 for no and 1 for yes. An id of 5 on an empty table grows
    // it to six entries, all -1, and only slot 5 is then filled.
    if (slot >= known.size()) known.resize(slot + 1, -1);
    if (known[slot] < 0) known[slot] = cast(component) ? 1 : 0;
    return known[slot] == 1;
}

void GameObject::Attach(std::unique_ptr<Component> component, std::type_index type) {
    Component* c = component.get();
    c->AttachTo(*this, platform::FindComponentType(type), world().nextSerial++);
    if (destroyed_) {
        // Added to an object that is going away (from its OnDestroy): it goes with it.
        c->MarkDestroyed();
        world().deadComponents.push_back(std::move(component));
        return;
    }
    auto* newTransform = dynamic_cast<Transform*>(c);
    if (newTransform && transform_) {
        // A specialised transform (a UI rect) takes the place of the plain one, keeping the
        // hierarchy and the local values; handles to the old one test false from now on.
        Transform* old = transform_;
        newTransform->localPosition = old->localPosition;
        newTransform->localRotation = old->localRotation;
        newTransform->localScale = old->localScale;
        newTransform->parent_ = old->parent_;
        newTransform->children_ = std::move(old->children_);
        if (old->parent_)
            std::replace(old->parent_->children_.begin(), old->parent_->children_.end(), old,
                         newTransform);
        // The children still point at the old transform and must be redirected, or walks towards
        // the root would pass through a dead one.
        for (Transform* child : newTransform->children_) child->parent_ = newTransform;
        old->parent_ = nullptr;
        old->MarkDestroyed();
        // Relies on the current transform being the first component. The old one is parked rather
        // than freed, and its slot is refilled at once so that index 0 stays the transform.
        world().deadComponents.push_back(std::move(components_[0]));
        components_[0] = std::move(component);
        transform_ = newTransform;
        world().sortedDirty = true;
    } else {
        components_.push_back(std::move(component));
        // For any other kind of component newTransform is null, so transform_ stays unset until
        // the first Transform arrives. Tree, LeaveHierarchy and SetSceneRecursive dereference it
        // and need that to have happened.
        if (!transform_) transform_ = newTransform;
    }
    Hierarchy::Changed();
    if (isTemplate()) return;
    TrackComponent(*c);
    // During building the component is tracked but not activated, so Awake does not run inside
    // Attach.
    if (world().building == 0 && activeInHierarchy()) c->Activate();
}

Component* GameObject::AddComponent(const std::string& typeName) {
    const TypeInfo* info = platform::FindComponentType(typeName);
    if (!info || !info->create) return nullptr;
    auto component = info->create();
    // Taken before ownership moves into Attach. On a destroyed object the returned component is
    // already marked destroyed.
    Component* raw = component.get();
    Attach(std::move(component), info->type);
    return raw;
}

Component* GameObject::GetComponentByTypeName(std::string_view typeName) const {
    const TypeInfo* wanted = platform::FindComponentType(typeName);
    if (!wanted) return nullptr;
    for (auto& c : components_)
        if (!c->destroyed_ && c->typeInfo() && c->typeInfo()->IsA(*wanted)) return c.get();
    return nullptr;
}

bool GameObject::Dispatch(const std::string& method, const EventArgument& argument) {
    const bool withArgument = !std::holds_alternative<std::monostate>(argument);
    bool received = false;
    std::vector<Component*> targets;
    // A handler may add or remove components and so invalidate iterators into components_; the
    // loop therefore runs over a copy of the pointers. Components added by a handler don't get
    // this message.
    for (auto& c : components_) targets.push_back(c.get());
    for (Component* c : targets) {
        if (c->destroyed_ || !c->typeInfo()) continue;
        const MethodInfo* m = c->typeInfo()->FindMethod(method);
        if (!m) continue;
        // Set before the argument check, so a mismatch logs its own error and is not also reported
        // as having no receiver.
        received = true;
        if (withArgument && !m->takesArgument) {
            Debug::LogError("SendMessage " + method + " on '" + name_ +
                            "': " + c->typeInfo()->name + "." + method + " takes no argument");
            continue;
        }
        Guarded("SendMessage", c, [&] { m->invoke(*c, argument); });
    }
    return received;
}

void GameObject::SendMessage(const std::string& method, SendMessageOptions options) {
    if (!Dispatch(method, EventArgument{}) && options == SendMessageOptions::RequireReceiver)
        Debug::LogError("SendMessage " + method + " has no receiver on '" + name_ + "'");
}

void GameObject::SendMessage(const std::string& method, const std::string& value,
                             SendMessageOptions options) {
    if (!Dispatch(method, EventArgument{value}) && options == SendMessageOptions::RequireReceiver)
        Debug::LogError("SendMessage " + method + " has no receiver on '" + name_ + "'");
}

// ---- Engine side ----------------------------------------------------------------------------

std::unique_ptr<GameObject> GameObject::Make(std::string name, int sceneHandle) {
    std::unique_ptr<GameObject> object(new GameObject());
    object->name_ = std::move(name);
    object->sceneHandle_ = sceneHandle;
    return object;
}

// Unlinks from a surviving parent, or from the list of roots when there is no parent. Under a
// destroyed parent the link is left as it is.
void GameObject::LeaveHierarchy() {
    Transform* p = transform_->parent();
    if (p && !p->gameObject()->destroyed_)
        transform_->Detach();
    else if (!p)
        RemoveRoot(*this);
}

// Hands ownership to the caller: dropping the result deletes the component. The others keep their
// order, and a component not held here gives null.
std::unique_ptr<Component> GameObject::Release(const Component& component) {
    auto it = std::find_if(components_.begin(), components_.end(),
                           [&](auto& c) { return c.get() == &component; });
    if (it == components_.end()) return nullptr;
    std::unique_ptr<Component> owned = std::move(*it);
    components_.erase(it);
    return owned;
}

void GameObject::SetSceneRecursive(int sceneHandle) {
    sceneHandle_ = sceneHandle;
    for (int i = 0; i < transform_->childCount(); ++i)
        transform_->GetChild(i)->gameObject()->SetSceneRecursive(sceneHandle);
}
