/*
 * Takes a component through its lifecycle with a few flags, each step testing its own conditions
 * before it calls the overridable hook. Activate leads to Enable, which puts the component in the
 * world's start queue, and RunStart later takes it from queued to started. Each flag changes
 * before its hook runs, so a hook that toggles its own component meets the new state. AttachTo has
 * to come first, because most calls here go through gameObject_.
 */
#include "platform/Core/Component.h"

#include "platform/Core/Hierarchy.h"
#include "platform/Core/Transform.h"
#include "platform/Core/TypeInfo.h"
#include "platform/Core/detail/Lifecycle.h"
#include "platform/Core/detail/World.h"

using namespace platform::detail;

Component::~Component() = default;

Transform* Component::transform() const {
    return gameObject_->transform();
}
const std::string& Component::name() const {
    return gameObject_->name();
}
std::string Component::TypeName() const {
    return typeInfo_ ? typeInfo_->name : Object::TypeName();
}
int Component::executionOrder() const {
    return typeInfo_ ? typeInfo_->executionOrder : 0;
}
bool Component::CompareTag(const std::string& tag) const {
    return gameObject_->tag == tag;
}
bool Component::isActiveAndEnabled() const {
    return !destroyed_ && enabled_ && gameObject_->activeInHierarchy();
}

void Component::setEnabled(bool value) {
    if (enabled_ == value || destroyed_) return;
    enabled_ = value;
    Hierarchy::Toggled();
    // For a template, or while a tree is being built, only the flag is stored; Activate reads it
    // later.
    if (gameObject_->isTemplate() || world().building > 0) return;
    if (!gameObject_->activeInHierarchy()) return;
    if (value) {
        if (!awoken_) {
            awoken_ = true;
            Guarded("Awake", this, [&] { Awake(); });
        }
        // Awake may itself have called setEnabled, so both flags are read again: OnEnable must
        // neither run twice nor follow a disable.
        if (!enabledState_ && enabled_) Enable();
    } else {
        DisableIfEnabled();
    }
}

Coroutine Component::StartCoroutine(Routine routine) {
    return routines::Start(*this, std::move(routine));
}

void Component::StopCoroutine(const Coroutine& routine) {
    if (routine) routines::Stop(routine.state());
}

void Component::StopAllCoroutines() {
    routines::StopAllOf(*this);
}

// ---- Engine side ----------------------------------------------------------------------------

void Component::AttachTo(GameObject& owner, const TypeInfo* type, uint64_t serial) {
    gameObject_ = &owner;
    typeInfo_ = type;
    serial_ = serial;
}

void Component::Activate() {
    if (destroyed_ || !gameObject_->activeInHierarchy()) return;
    if (!awoken_) {
        awoken_ = true;
        Guarded("Awake", this, [&] { Awake(); });
    }
    // Awake may have switched the object off or destroyed this component.
    if (enabled_ && !enabledState_ && !destroyed_ && gameObject_->activeInHierarchy()) Enable();
}

void Component::Enable() {
    enabledState_ = true;
    Guarded("OnEnable", this, [&] { OnEnable(); });
    // OnEnable may have disabled or destroyed the component. startQueued_ prevents a second queue
    // entry when it goes off and on before Start.
    if (!started_ && !startQueued_ && enabledState_ && !destroyed_) {
        startQueued_ = true;
        world().startQueue.push_back(this);
    }
}

void Component::DisableIfEnabled() {
    if (!enabledState_ || destroyed_) return;
    enabledState_ = false;
    Guarded("OnDisable", this, [&] { OnDisable(); });
}

// Has to run before MarkDestroyed, which would suppress the hook.
void Component::RunOnDestroy() {
    if (awoken_ && !destroyed_) Guarded("OnDestroy", this, [&] { OnDestroy(); });
}

void Component::MarkDestroyed() {
    destroyed_ = true;
    MarkDead();
}

void Component::RunStart() {
    // Cleared even when Start is skipped, so that a later Enable can queue the component again.
    startQueued_ = false;
    if (destroyed_ || !enabledState_ || started_) return;
    started_ = true;
    Guarded("Start", this, [&] { Start(); });
}
