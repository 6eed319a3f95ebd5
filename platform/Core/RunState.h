// Application-run state: statics that outlive scene loads but start fresh with every Engine::Init
// (a test gets a fresh application; a player gets one per launch).
//
// Two tools, one rule each:
//   - RunStatics remembers a list of plain statics and gives each back its initial value at every
//     Init. Declare one per .cpp, at namespace scope, after the statics' definitions:
//         const RunStatics resets{GlobalData::isInPlay, GlobalData::isGameOver};
//   - StaticInstance<T, claim> is a component's static `Instance`, with its claim rule named where
//     it is declared; it registers its own reset.
#pragma once

#include <functional>
#include <utility>

#include "platform/Core/Object.h"

namespace platform {
// Runs `reset` at the start of every Engine::Init, in registration order. Safe at static-init time.
void RegisterRunReset(std::function<void()> reset);
// Called by Engine::Init.
void ResetRunState();
}  // namespace platform

class RunStatics {
public:
    // Each variable gets back the value it holds now (its initialiser, when this object is made at
    // static-init time after the variable's definition).
    template <class... T>
    explicit RunStatics(T&... statics) {
        (Remember(statics), ...);
    }

private:
    template <class T>
    static void Remember(T& variable) {
        platform::RegisterRunReset([&variable, initial = variable] { variable = initial; });
    }
};

// How a component claims its static instance.
enum class InstanceClaim {
    FirstLiveWins,  // Claim keeps an existing live holder; a later copy takes over once it is gone
    NewestWins,     // every Claim takes the slot
    WhileEnabled,   // Claim in OnEnable, Release in OnDisable: held only while enabled
};

// A component's static instance: a weak handle that tests false once its holder is destroyed,
// cleared at every Engine::Init. Reads like the Ref it holds (`if (X::Instance)
// X::Instance->Do()`).
template <class T, InstanceClaim claim>
class StaticInstance {
public:
    StaticInstance() {
        platform::RegisterRunReset([this] { holder_.Reset(); });
    }
    StaticInstance(const StaticInstance&) = delete;
    StaticInstance& operator=(const StaticInstance&) = delete;

    // Offers `candidate` the slot under this instance's claim rule; returns whether it holds it.
    bool Claim(T* candidate) {
        if (claim == InstanceClaim::FirstLiveWins && holder_ && holder_.TryGet() != candidate)
            return false;
        holder_ = candidate;
        return true;
    }
    // Gives the slot up if `holder` holds it (any rule; WhileEnabled calls it from OnDisable).
    void Release(const T* holder) {
        if (holder_.RawPointer() == holder) holder_.Reset();
    }
    // Empties the slot whoever holds it (tests, and the rare owner that clears it by hand).
    void Clear() { holder_.Reset(); }

    explicit operator bool() const { return static_cast<bool>(holder_); }
    T* operator->() const { return holder_.get(); }
    T& operator*() const { return *holder_.get(); }
    // Raises MissingReferenceError when empty or destroyed; valid until the end of the frame.
    T* get() const { return holder_.get(); }
    // The holder, or nullptr when empty or destroyed.
    T* TryGet() const noexcept { return holder_.TryGet(); }
    const Ref<T>& ref() const { return holder_; }
    operator const Ref<T>&() const { return holder_; }

private:
    Ref<T> holder_;
};
