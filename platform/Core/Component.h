// Component: the base of every behaviour attached to a GameObject, with the engine's lifecycle.
// Brings GameObject with it; platform/Core/Transform.h brings both and Transform.
#pragma once

#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/Core/GameObject.h"
#include "platform/Core/Object.h"
#include "platform/Core/Routine.h"

class Transform;
struct TypeInfo;
namespace platform::detail {
struct Lifecycle;
}

// Lifecycle (the engine calls these; platform/Runtime/Engine.h says where in the frame):
// - Awake once, when the object is first active in a loaded scene (at load, at instantiation or
//   when activated later), whether or not the component is enabled;
// - OnEnable on every activation while enabled, OnDisable on every deactivation, on disable, on
//   destroy and on scene unload;
// - Start once, in the next Start phase after OnEnable (so before the first Update);
// - Update / LateUpdate once per frame, FixedUpdate once per fixed step, while active and enabled;
// - OnDestroy once, when the component or its object is destroyed, if Awake ran.
// Within every kind of call, components run by execution order, then by creation order.
class Component : public Object {
public:
    Component() = default;
    ~Component() override;

    GameObject* gameObject() const { return gameObject_; }
    Transform* transform() const;
    const std::string& name() const;
    std::string TypeName() const override;
    const TypeInfo* typeInfo() const { return typeInfo_; }
    int executionOrder() const;

    bool enabled() const { return enabled_; }
    void setEnabled(bool value);
    // Active in hierarchy, enabled, and alive.
    bool isActiveAndEnabled() const;
    bool CompareTag(const std::string& tag) const;

    template <class T>
    T* GetComponent() const {
        return gameObject_->GetComponent<T>();
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        return gameObject_->GetComponentInChildren<T>(includeInactive);
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        return gameObject_->GetComponentsInChildren<T>(includeInactive);
    }
    template <class T>
    T* GetComponentInParent() const {
        return gameObject_->GetComponentInParent<T>();
    }

    // Runs the routine's first step inside this call and returns a handle that can be awaited.
    // Routines stop when this component's object is deactivated or destroyed (not when only the
    // component is disabled). Starting on an inactive object logs an error and returns an empty
    // handle.
    Coroutine StartCoroutine(Routine routine);
    void StopCoroutine(const Coroutine& routine);
    void StopAllCoroutines();

    // Which of the frame calls the type T overrides, so that the frame passes visit only its
    // components. `&T::Update` still naming Component's own means T does not; an override out of
    // reach from here (private or protected in T, or overloaded) counts as one.
    struct FrameCalls {
        bool fixedUpdate = true, update = true, lateUpdate = true;
    };
    template <class T>
    static constexpr FrameCalls FrameCallsOf() {
        using Own = void (Component::*)();
        FrameCalls calls;
        if constexpr (requires { &T::FixedUpdate; })
            calls.fixedUpdate = !std::is_same_v<decltype(&T::FixedUpdate), Own>;
        if constexpr (requires { &T::Update; })
            calls.update = !std::is_same_v<decltype(&T::Update), Own>;
        if constexpr (requires { &T::LateUpdate; })
            calls.lateUpdate = !std::is_same_v<decltype(&T::LateUpdate), Own>;
        return calls;
    }

protected:
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void FixedUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

private:
    friend class GameObject;  // attaches its components and replaces its Transform
    // The object model's plumbing (platform/Core/detail/Lifecycle.h) drives the engine side below.
    friend struct platform::detail::Lifecycle;

    // Engine side: each step checks its own condition, so callers only say when.
    void AttachTo(GameObject& owner, const TypeInfo* type, uint64_t serial);
    // In an active object: Awake once, then OnEnable when enabled and not yet enabled.
    void Activate();
    // OnEnable; the first time, Start is queued for the next Start phase.
    void Enable();
    // OnDisable, when OnEnable ran and the component is not destroyed.
    void DisableIfEnabled();
    // OnDestroy, when Awake ran and the component is not yet destroyed.
    void RunOnDestroy();
    // Destroyed from now on: no more calls, handles test false.
    void MarkDestroyed();
    // Start once, if it was queued and the component is still enabled and alive.
    void RunStart();
    // Receives Update, LateUpdate and FixedUpdate: started, enabled and not destroyed.
    bool Updating() const { return !destroyed_ && started_ && enabledState_; }
    bool destroyed() const { return destroyed_; }

    GameObject* gameObject_ = nullptr;
    const TypeInfo* typeInfo_ = nullptr;
    uint64_t serial_ = 0;        // creation order
    bool enabled_ = true;        // the flag that data and code set
    bool awoken_ = false;        // Awake has run
    bool enabledState_ = false;  // OnEnable ran and OnDisable has not yet
    bool started_ = false;
    bool startQueued_ = false;
    bool destroyed_ = false;
};
