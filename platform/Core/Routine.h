// Routines: C++20 coroutines that the engine resumes once per frame or when their wait ends.
//
//   Routine Door::IE_Open() {
//       co_await WaitForSeconds(1.0f);   // game time
//       co_await NextFrame;              // the next frame's routine phase
//       co_await Actions::FadeTo(...);   // start another routine on the same owner, wait for it
//   }
//   Coroutine handle = StartCoroutine(IE_Open());   // first step runs inside this call
//
// A routine ends finished (it returned), failed (a step raised: logged, only this routine ends)
// or aborted (its owner's object was deactivated or destroyed, or it was stopped); an aborted
// routine never resumes. Wait descriptors hold no state, so one preset can be shared.
#pragma once

#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

class Component;
class GameObject;
class Routine;

namespace platform::detail {
struct RoutineState;
}

// Resumes when at least `seconds` of game time have passed, at the earliest in the next frame.
struct WaitForSeconds {
    float seconds;
    constexpr explicit WaitForSeconds(float s) : seconds(s) {}
};
// The same in real (unscaled) time.
struct WaitForSecondsRealtime {
    float seconds;
    constexpr explicit WaitForSecondsRealtime(float s) : seconds(s) {}
};
// Resumes at the end of the current frame, after LateUpdate and rendering.
struct WaitForEndOfFrame {};
// Resumes after the next fixed step (FixedUpdate and the rope solver).
struct WaitForFixedUpdate {};
// Resumes in the first later frame where the predicate holds (checked in the routine phase).
// Both take a named predicate:
//   auto ready = [this] { return loaded; };
//   co_await WaitUntil(ready);
// GCC 12 destroys a lambda written inside a co_await expression twice (so its captures are
// freed twice); passing a lambda expression directly is refused at compile time.
struct WaitUntil {
    std::function<bool()> predicate;
    explicit WaitUntil(const std::function<bool()>& p) : predicate(p) {}
    template <class F>
    requires(!std::is_reference_v<F>) WaitUntil(F&&)
    = delete;
};
struct WaitWhile {
    std::function<bool()> predicate;
    explicit WaitWhile(const std::function<bool()>& p) : predicate(p) {}
    template <class F>
    requires(!std::is_reference_v<F>) WaitWhile(F&&)
    = delete;
};
// Resumes in the next frame's routine phase.
struct NextFrameWait {};
inline constexpr NextFrameWait NextFrame{};

// Handle to a started routine. Empty when the start was refused.
class Coroutine {
public:
    Coroutine() = default;
    explicit Coroutine(std::shared_ptr<platform::detail::RoutineState> state)
        : state_(std::move(state)) {}
    explicit operator bool() const { return state_ != nullptr; }
    bool IsRunning() const;
    bool IsFinished() const;  // returned normally
    bool Failed() const;      // a step raised
    bool Aborted() const;     // stopped, or its object was deactivated or destroyed
    const std::shared_ptr<platform::detail::RoutineState>& state() const { return state_; }

private:
    std::shared_ptr<platform::detail::RoutineState> state_;
};

class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    Routine(Routine&& other) noexcept : handle_(other.handle_) { other.handle_ = {}; }
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();  // a routine that was never started is simply dropped

    // Hands the coroutine over to the runner; the Routine is empty afterwards.
    Handle Release() {
        Handle h = handle_;
        handle_ = {};
        return h;
    }
    explicit operator bool() const { return static_cast<bool>(handle_); }

private:
    explicit Routine(Handle h) : handle_(h) {}
    Handle handle_;
};

namespace platform::detail {
// Suspends after the promise has recorded what to wait for.
struct Suspend {
    bool ready = false;
    bool await_ready() const noexcept { return ready; }
    void await_suspend(std::coroutine_handle<>) const noexcept {}
    void await_resume() const noexcept {}
};
}  // namespace platform::detail

struct Routine::promise_type {
    std::shared_ptr<platform::detail::RoutineState> state;  // set when started
    std::exception_ptr error;

    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }

    platform::detail::Suspend await_transform(NextFrameWait);
    platform::detail::Suspend await_transform(const WaitForSeconds& wait);
    platform::detail::Suspend await_transform(const WaitForSecondsRealtime& wait);
    platform::detail::Suspend await_transform(WaitForEndOfFrame);
    platform::detail::Suspend await_transform(WaitForFixedUpdate);
    platform::detail::Suspend await_transform(const WaitUntil& wait);
    platform::detail::Suspend await_transform(const WaitWhile& wait);
    // Waits for a routine started elsewhere; resumes in the frame (and phase) it ends.
    platform::detail::Suspend await_transform(const Coroutine& other);
    // Starts the routine on this routine's owner and waits for it.
    platform::detail::Suspend await_transform(Routine&& nested);
};

namespace platform::detail {
enum class WaitKind {
    None,
    NextFrame,
    Seconds,
    Realtime,
    EndOfFrame,
    FixedStep,
    Until,
    While,
    Other
};
enum class RoutineEnd { Running, Finished, Failed, Aborted };

struct Life;

struct RoutineState {
    Routine::Handle handle;
    Component* owner = nullptr;
    std::shared_ptr<Life> ownerLife;
    WaitKind wait = WaitKind::None;
    double until = 0;
    int issuedFrame = 0;
    std::function<bool()> predicate;
    std::shared_ptr<RoutineState> awaited;
    std::vector<std::weak_ptr<RoutineState>> waiters;
    RoutineEnd end = RoutineEnd::Running;
    bool running = false;  // inside a step right now
    bool abortRequested = false;
};

// The runner the frame loop drives (platform/Runtime/Engine.h gives the phases).
namespace routines {
Coroutine Start(Component& owner, Routine routine);
void Stop(const std::shared_ptr<RoutineState>& state);
void StopAllOf(const Component& owner);
// Aborts every routine owned by a component of this object (not its children).
void AbortObject(const GameObject& object);
void ResumeFrame();       // next-frame, timed and predicate waits
void ResumeFixedStep();   // waits for the fixed step
void ResumeEndOfFrame();  // end-of-frame waits
int RunningCount();
long long FixedStepCount();
long long EndOfFrameCount();
void Reset();      // drops every routine without resuming it
void DropEnded();  // forgets ended routines (before their owners are freed)
}  // namespace routines
}  // namespace platform::detail
