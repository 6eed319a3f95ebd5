// Object base and Ref<T>, the weak handle that tests false once its target is destroyed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>

class Object;

namespace platform::detail {
// Shared between an object and every handle to it; outlives the object.
struct Life {
    bool alive = true;
};
std::string Demangle(const char* mangled);
// Handles to the object test false from now on. For objects that are neither game objects nor
// components (assets); the resource cache's destroy hook ends with it.
void MarkObjectDead(Object& object);
}  // namespace platform::detail

// Raised when a dead or empty handle is dereferenced. The frame loop and the routine runner catch
// it, log it and end only the call or routine that raised it.
class MissingReferenceError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Base of everything the engine owns and hands out by handle: game objects, components, assets.
class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    // Unique for the run, never reused.
    uint64_t GetInstanceID() const { return id_; }
    bool IsAlive() const { return life_->alive; }
    // The readable type name (the registered one for components).
    virtual std::string TypeName() const;
    // Objects made and not yet freed, of every kind: what leak tests and soaks count.
    static std::size_t liveCount();

    const std::shared_ptr<platform::detail::Life>& LifeToken() const { return life_; }

protected:
    // Called by the engine when the object is destroyed; handles test false from then on.
    void MarkDead() { life_->alive = false; }
    friend void platform::detail::MarkObjectDead(Object& object);

private:
    std::shared_ptr<platform::detail::Life> life_;
    uint64_t id_;
};

// A weak handle to an Object. `if (ref)` is the liveness test ("a live instance"); -> and * raise
// MissingReferenceError on an empty or destroyed target. Store Refs across frames; a raw pointer
// from get() (which raises the same way) or TryGet() (nullptr instead) is valid until the end of
// the current frame. There is no implicit conversion to a raw pointer, so a dead target never
// slips out unnoticed.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : ptr_(target) {
        if (target) life_ = static_cast<const Object*>(target)->LifeToken();
    }
    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other) : Ref(other.TryGet()) {
        if (!other.TryGet() && other.WasSet()) {
            life_ = other.LifeToken();
            ptr_ = static_cast<T*>(other.RawPointer());
        }
    }

    explicit operator bool() const { return life_ && life_->alive; }
    T* get() const {
        if (!life_) throw MissingReferenceError("empty reference to " + Name() + " was used");
        if (!life_->alive)
            throw MissingReferenceError("the " + Name() +
                                        " has been destroyed but is still being accessed");
        return ptr_;
    }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    // The target, or nullptr when empty or destroyed.
    T* TryGet() const noexcept { return *this ? ptr_ : nullptr; }
    // True when a target was ever assigned, even if it is destroyed now.
    bool WasSet() const { return life_ != nullptr; }
    void Reset() {
        life_.reset();
        ptr_ = nullptr;
    }

    // Identity comparison; a destroyed target compares equal to nullptr, like an empty one.
    friend bool operator==(const Ref& a, const Ref& b) { return a.TryGet() == b.TryGet(); }
    friend bool operator==(const Ref& a, std::nullptr_t) { return !a; }
    friend bool operator==(const Ref& a, const T* b) { return a.TryGet() == b; }

    const std::shared_ptr<platform::detail::Life>& LifeToken() const { return life_; }
    T* RawPointer() const { return ptr_; }

private:
    static std::string Name() { return platform::detail::Demangle(typeid(T).name()); }
    std::shared_ptr<platform::detail::Life> life_;
    T* ptr_ = nullptr;
};
