// GameObject: a named node of a scene with an active flag, a layer, a tag, a Transform and
// components. Scenes own their objects; nothing is freed by hand. Components and the Transform
// are only declared here: platform/Core/Component.h and platform/Core/Transform.h define them.
#pragma once

#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "platform/Core/EventArgument.h"
#include "platform/Core/Object.h"
#include "platform/Core/TypeInfo.h"

class Component;
class Transform;
struct TypeInfo;
namespace platform::detail {
struct Lifecycle;
}

// Whether SendMessage logs an error when no component of the object has the method.
enum class SendMessageOptions { RequireReceiver, DontRequireReceiver };

class GameObject final : public Object {
public:
    // Creates an active object at the origin of the active scene (or, before any scene exists,
    // of the scene that loads next).
    static GameObject* Create(const std::string& name = "GameObject");
    ~GameObject() override;

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    std::string TypeName() const override { return "GameObject"; }

    std::string tag = "Untagged";
    int layer = 0;
    bool CompareTag(const std::string& t) const { return tag == t; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const;
    void SetActive(bool value);

    // Never null while the object is alive.
    Transform* transform() const { return transform_; }
    // The scene this object belongs to (-1 for templates, which never run).
    int sceneHandle() const { return sceneHandle_; }
    bool isTemplate() const { return sceneHandle_ < 0; }

    // Adds a component. On an active object of a loaded scene its Awake and OnEnable run at once.
    template <class T>
    T* AddComponent() {
        auto component = std::make_unique<T>();
        T* raw = component.get();
        Attach(std::move(component), typeid(T));
        return raw;
    }
    // Adds a component by registered type name; nullptr when the name is unknown.
    Component* AddComponent(const std::string& typeName);

    template <class T>
    T* GetComponent() const {
        for (auto& c : components_)
            if (T* t = As<T>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (T* t = As<T>(c.get())) out.push_back(t);
        return out;
    }
    // Depth-first, this object first; inactive objects only when asked.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        for (const GameObject* g : Tree(includeInactive))
            if (T* found = g->GetComponent<T>()) return found;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        for (const GameObject* g : Tree(includeInactive))
            for (T* t : g->GetComponents<T>()) out.push_back(t);
        return out;
    }
    template <class T>
    T* GetComponentInParent() const {
        for (const GameObject* g : Ancestry())
            if (T* found = g->GetComponent<T>()) return found;
        return nullptr;
    }

    // Component by registered type name (or a registered base type's name).
    Component* GetComponentByTypeName(std::string_view typeName) const;
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Calls the method registered under `method` on every component that has one. Logs an error
    // when no component has it, unless told not to.
    void SendMessage(const std::string& method,
                     SendMessageOptions options = SendMessageOptions::RequireReceiver);
    // The same with one text argument, for methods registered with a text parameter (messages
    // from native plug-ins). A receiver registered without a parameter is not called: that is
    // logged as an error, and the message still counts as received.
    void SendMessage(const std::string& method, const std::string& value,
                     SendMessageOptions options = SendMessageOptions::RequireReceiver);

    // This object and its descendants depth-first; inactive subtrees only when asked.
    std::vector<const GameObject*> Tree(bool includeInactive) const;
    // This object, then its parent, up to the root.
    std::vector<const GameObject*> Ancestry() const;

private:
    // Calls `method` with `argument` on every live component registering it; whether one did.
    bool Dispatch(const std::string& method, const EventArgument& argument);

    friend class Transform;  // the hierarchy: parents, scenes, the destroyed flag
    // The object model's plumbing (platform/Core/detail/Lifecycle.h) drives the engine side below.
    friend struct platform::detail::Lifecycle;

    GameObject() = default;
    // Whether a component of this object is destroyed (GetComponent skips it).
    static bool Gone(const Component* component);
    // `component` as a T, or nullptr when it is not one or is destroyed. For registered types the
    // answer comes from the type table (same type, or what dynamic_cast said before for the pair);
    // dynamic_cast answers the rest.
    template <class T>
    static T* As(Component* component) {
        if constexpr (std::is_base_of_v<Component, T>) {
            bool (*cast)(const Component*) = [](const Component* c) {
                return dynamic_cast<const T*>(c) != nullptr;
            };
            return IsA(component, platform::RegisteredType<T>::info, cast)
                       ? static_cast<T*>(component)
                       : nullptr;
        } else {
            auto* t = dynamic_cast<T*>(component);
            return t && !Gone(component) ? t : nullptr;
        }
    }
    // Alive and a `type` (by the table when both types are registered, else by `cast`).
    static bool IsA(const Component* component, const TypeInfo* type,
                    bool (*cast)(const Component*));
    void Attach(std::unique_ptr<Component> component, std::type_index type);

    // Engine side.
    // A new object of a scene (or a template), not yet holding its Transform or listed anywhere.
    static std::unique_ptr<GameObject> Make(std::string name, int sceneHandle);
    // Marks the object as going away: inactive in the hierarchy from now on, nothing attaches.
    void MarkDestroying() { destroyed_ = true; }
    bool destroying() const { return destroyed_; }
    // Leaves a live parent, or its scene's roots when it is a root; a child of a destroyed
    // parent goes with it.
    void LeaveHierarchy();
    // Hands one component over to the caller (the object forgets it).
    std::unique_ptr<Component> Release(const Component& component);
    void SetSceneRecursive(int sceneHandle);

    std::string name_;
    Transform* transform_ = nullptr;
    std::vector<std::unique_ptr<Component>> components_;
    bool activeSelf_ = true;
    bool destroyed_ = false;
    int sceneHandle_ = 0;
};
