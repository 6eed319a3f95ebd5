/*
 * Runs coroutines step by step on behalf of components. Start takes over a routine's frame, lists
 * its state in `running` and runs the first step at once; each co_await passes through an
 * await_transform overload that records the wait in that state. ResumeFrame, ResumeFixedStep and
 * ResumeEndOfFrame test the waits of their own phase and resume those that are due. Endings by
 * return, error or stop go through Finish, which destroys the frame and wakes the routines waiting
 * on it, while Reset skips that wake-up. The list and counters are unlocked globals, so calls
 * belong on one thread.
 */
#include "platform/Core/Routine.h"

#include <algorithm>

#include "platform/Core/Component.h"
#include "platform/Core/Log.h"
#include "platform/Core/Time.h"

namespace platform::detail {
namespace {

// Ended routines stay listed until Compact runs, so readers must check `end`.
std::vector<std::shared_ptr<RoutineState>> running;  // in start order
long long fixedSteps = 0;                            // fixed steps run so far
long long endOfFrames = 0;                           // end-of-frame phases run so far

// Small tolerance so that sums of frame times that should reach a wait exactly do.
constexpr double kTimeSlack = 1e-6;

void Finish(const std::shared_ptr<RoutineState>& s, RoutineEnd end);

void DestroyFrame(RoutineState& s) {
    if (s.handle) {
        // The handle is cleared first, so code run by destructors in the frame cannot reach the
        // same frame and destroy it twice.
        auto h = s.handle;
        s.handle = {};
        h.destroy();
    }
}

void NotifyWaiters(const std::shared_ptr<RoutineState>& s);

bool OwnerRuns(const RoutineState& s) {
    // The life token is tested before the raw owner pointer is followed, since the owner may
    // already be freed.
    return s.ownerLife && s.ownerLife->alive && s.owner && s.owner->gameObject() &&
           s.owner->gameObject()->activeInHierarchy();
}

// Runs one step; afterwards the routine is suspended on a wait or has ended.
void Resume(const std::shared_ptr<RoutineState>& s) {
    // Resuming an ended or currently executing coroutine is undefined, so such calls do nothing.
    if (s->end != RoutineEnd::Running || s->running || !s->handle) return;
    // A waiter woken while its own object is being switched off or destroyed ends instead.
    if (!OwnerRuns(*s)) {
        Finish(s, RoutineEnd::Aborted);
        return;
    }
    // The old wait is cleared before the step, because the next co_await inside it writes the new
    // one.
    s->wait = WaitKind::None;
    s->awaited.reset();
    s->predicate = nullptr;
    // While this is set, Stop only raises abortRequested; destroying a frame in the middle of its
    // own step would be undefined.
    s->running = true;
    s->handle.resume();
    s->running = false;
    // Tested before done(), so a routine that stops itself and then runs to its end counts as
    // Aborted, not Finished.
    if (s->abortRequested) {
        Finish(s, RoutineEnd::Aborted);
        return;
    }
    if (s->handle.done()) {
        std::exception_ptr error = s->handle.promise().error;
        if (error) {
            std::string where = s->ownerLife && s->ownerLife->alive && s->owner
                                    ? " on '" + s->owner->name() + "'"
                                    : "";
            try {
                std::rethrow_exception(error);
            } catch (const std::exception& e) {
                Debug::LogError("routine" + where + " failed: " + e.what());
            } catch (...) {
                Debug::LogError("routine" + where + " failed with an unknown error");
            }
            Finish(s, RoutineEnd::Failed);
        } else {
            Finish(s, RoutineEnd::Finished);
        }
    }
}

void Finish(const std::shared_ptr<RoutineState>& s, RoutineEnd end) {
    if (s->end != RoutineEnd::Running) return;
    // Set before the frame is destroyed and waiters run, so a nested Finish or Stop on this
    // routine returns at once.
    s->end = end;
    s->predicate = nullptr;
    s->awaited.reset();
    DestroyFrame(*s);
    NotifyWaiters(s);
}

// A routine that waits on another resumes in the same frame and phase in which that one ends.
void NotifyWaiters(const std::shared_ptr<RoutineState>& s) {
    // Moved out so that the loop owns its list whatever the woken routines do. An entry may be
    // stale by now, hence the check that the waiter still exists and still waits on this very
    // routine.
    auto waiters = std::move(s->waiters);
    s->waiters.clear();
    for (auto& weak : waiters)
        if (auto w = weak.lock(); w && w->wait == WaitKind::Other && w->awaited == s) Resume(w);
}

void Compact() {
    running.erase(std::remove_if(running.begin(), running.end(),
                                 [](auto& s) { return s->end != RoutineEnd::Running; }),
                  running.end());
}

template <class Due>
void ResumeWhere(Due&& due) {
    // Resumed routines may start others and so grow `running`. The copy keeps iteration valid and
    // the states alive, and leaves newly started routines for a later pass.
    std::vector<std::shared_ptr<RoutineState>> snapshot = running;
    for (auto& s : snapshot) {
        // An earlier routine in this same pass may have stopped this one.
        if (s->end != RoutineEnd::Running || s->running) continue;
        bool ready = false;
        try {
            ready = due(*s);
        } catch (const std::exception& e) {
            // A predicate that raises ends its routine, like an error in a step.
            Debug::LogError(std::string("routine wait failed: ") + e.what());
            Finish(s, RoutineEnd::Failed);
            continue;
        } catch (...) {
            Debug::LogError("routine wait failed: unknown exception");
            Finish(s, RoutineEnd::Failed);
            continue;
        }
        if (ready) Resume(s);
    }
    Compact();
}

// Called last by the await_transform overloads, after they have stored the deadline, predicate or
// awaited routine that the wait kind refers to.
Suspend Wait(const std::shared_ptr<RoutineState>& s, WaitKind kind) {
    s->wait = kind;
    s->issuedFrame = Time::frameCount();
    return {};
}

}  // namespace

namespace routines {

Coroutine Start(Component& owner, Routine routine) {
    // From here the frame belongs to this function, so the refusal below has to destroy it.
    Routine::Handle h = routine.Release();
    if (!h) return {};
    GameObject* object = owner.gameObject();
    if (!owner.IsAlive() || !object || object->isTemplate() || !object->activeInHierarchy()) {
        Debug::LogError("routine couldn't be started because the object '" +
                        (object ? object->name() : std::string("?")) + "' is inactive");
        h.destroy();
        return {};
    }
    auto s = std::make_shared<RoutineState>();
    s->handle = h;
    s->owner = &owner;
    s->ownerLife = owner.LifeToken();
    // Must precede Resume, since await_transform writes through this pointer during the first
    // step.
    h.promise().state = s;
    // Listed before the first step, so StopAllOf or AbortObject called from inside that step finds
    // it.
    running.push_back(s);
    // Runs up to the first wait, so the returned Coroutine may already have ended.
    Resume(s);
    return Coroutine(s);
}

void Stop(const std::shared_ptr<RoutineState>& s) {
    if (!s || s->end != RoutineEnd::Running) return;
    if (s->running)
        s->abortRequested = true;
    else
        Finish(s, RoutineEnd::Aborted);
}

void StopAllOf(const Component& owner) {
    // Stop can wake waiters that start new routines, which would invalidate iterators into
    // `running`.
    std::vector<std::shared_ptr<RoutineState>> snapshot = running;
    for (auto& s : snapshot)
        if (s->owner == &owner) Stop(s);
}

void AbortObject(const GameObject& object) {
    std::vector<std::shared_ptr<RoutineState>> snapshot = running;
    // Ended routines wait in the list for the next compaction; their owners may be freed.
    for (auto& s : snapshot)
        if (s->end == RoutineEnd::Running && s->ownerLife && s->ownerLife->alive &&
            s->owner->gameObject() == &object)
            Stop(s);
}

void ResumeFrame() {
    // Frame and times are read once, so all routines in the pass are judged against the same
    // moment.
    const int frame = Time::frameCount();
    const double now = Time::timeAsDouble();
    const double real = Time::realtimeAsDouble();
    ResumeWhere([&](RoutineState& s) {
        // A wait issued in frame 7 is first tested in frame 8, so even a wait of zero seconds
        // lasts until the next frame.
        if (s.issuedFrame >= frame) return false;
        switch (s.wait) {
            case WaitKind::NextFrame:
                return true;
            case WaitKind::Seconds:
                // With until at 2.0 and now at 1.9999995, the slack gives 2.0000005 and the
                // routine resumes in this frame rather than one later.
                return now + kTimeSlack >= s.until;
            case WaitKind::Realtime:
                return real + kTimeSlack >= s.until;
            case WaitKind::Until:
                // An empty predicate never releases an Until wait, but releases a While wait at
                // the first test.
                return s.predicate && s.predicate();
            case WaitKind::While:
                return !s.predicate || !s.predicate();
            case WaitKind::Other:
                return !s.awaited || s.awaited->end != RoutineEnd::Running;
            // Fixed-step and end-of-frame waits land here and are left to their own passes.
            default:
                return false;
        }
    });
}

void ResumeFixedStep() {
    // Counted before the pass: a wait issued after step 3 stored 3 and resumes in step 4, while
    // one issued during step 4 stores 4 and holds until step 5.
    ++fixedSteps;
    ResumeWhere([](RoutineState& s) {
        return s.wait == WaitKind::FixedStep && s.until < static_cast<double>(fixedSteps);
    });
}

void ResumeEndOfFrame() {
    // A wait issued during this phase (by a routine woken in it) waits for the next frame's.
    const long long phase = ++endOfFrames;
    ResumeWhere([phase](RoutineState& s) {
        return s.wait == WaitKind::EndOfFrame && s.until < static_cast<double>(phase);
    });
}

void DropEnded() {
    Compact();
}

long long FixedStepCount() {
    return fixedSteps;
}
long long EndOfFrameCount() {
    return endOfFrames;
}

int RunningCount() {
    return static_cast<int>(std::count_if(running.begin(), running.end(),
                                          [](auto& s) { return s->end == RoutineEnd::Running; }));
}

void Reset() {
    fixedSteps = 0;
    endOfFrames = 0;
    // Emptied before any frame is destroyed, so destructors that call back in here find no old
    // routines. Finish is bypassed on purpose, as it would resume waiters in the middle of the
    // reset.
    auto all = std::move(running);
    running.clear();
    for (auto& s : all) {
        s->end = RoutineEnd::Aborted;
        s->waiters.clear();
        DestroyFrame(*s);
    }
}

}  // namespace routines
}  // namespace platform::detail

using namespace platform::detail;

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (handle_) handle_.destroy();
        handle_ = other.handle_;
        other.handle_ = {};
    }
    return *this;
}

// Frees the frame of a routine that was never handed to Start.
Routine::~Routine() {
    if (handle_) handle_.destroy();
}

// An empty Coroutine answers false to this and to the three queries below.
bool Coroutine::IsRunning() const {
    return state_ && state_->end == RoutineEnd::Running;
}
bool Coroutine::IsFinished() const {
    return state_ && state_->end == RoutineEnd::Finished;
}
bool Coroutine::Failed() const {
    return state_ && state_->end == RoutineEnd::Failed;
}
bool Coroutine::Aborted() const {
    return state_ && state_->end == RoutineEnd::Aborted;
}

Suspend Routine::promise_type::await_transform(NextFrameWait) {
    return Wait(state, WaitKind::NextFrame);
}

Suspend Routine::promise_type::await_transform(const WaitForSeconds& wait) {
    // At time 3.0 a wait of 0.5 seconds stores 3.5; the deadline is fixed here and not counted
    // down.
    state->until = Time::timeAsDouble() + static_cast<double>(wait.seconds);
    return Wait(state, WaitKind::Seconds);
}

Suspend Routine::promise_type::await_transform(const WaitForSecondsRealtime& wait) {
    state->until = Time::realtimeAsDouble() + static_cast<double>(wait.seconds);
    return Wait(state, WaitKind::Realtime);
}

Suspend Routine::promise_type::await_transform(WaitForEndOfFrame) {
    // Resumes in the first end-of-frame phase that begins after this point.
    state->until = static_cast<double>(routines::EndOfFrameCount());
    return Wait(state, WaitKind::EndOfFrame);
}

Suspend Routine::promise_type::await_transform(WaitForFixedUpdate) {
    // Resumes in the first fixed step that begins after this point.
    state->until = static_cast<double>(routines::FixedStepCount());
    return Wait(state, WaitKind::FixedStep);
}

Suspend Routine::promise_type::await_transform(const WaitUntil& wait) {
    state->predicate = wait.predicate;
    return Wait(state, WaitKind::Until);
}

Suspend Routine::promise_type::await_transform(const WaitWhile& wait) {
    state->predicate = wait.predicate;
    return Wait(state, WaitKind::While);
}

Suspend Routine::promise_type::await_transform(const Coroutine& other) {
    // An ended routine has already notified its waiters, so registering with it now would miss
    // that wake-up.
    if (!other || other.state()->end != RoutineEnd::Running) return {true};
    state->awaited = other.state();
    other.state()->waiters.push_back(state);
    return Wait(state, WaitKind::Other);
}

Suspend Routine::promise_type::await_transform(Routine&& nested) {
    Component* owner = state->ownerLife && state->ownerLife->alive ? state->owner : nullptr;
    if (!owner) return {true};
    // The child is a routine of its own on the same owner. Finish on the parent merely drops
    // `awaited`, so stopping the parent alone does not stop the child.
    Coroutine child = owner->StartCoroutine(std::move(nested));
    // If the child already ended in its first step, this returns without recording a wait.
    return await_transform(child);
}
