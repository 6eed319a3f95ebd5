/*
 * Runs a state machine on game time, keeping the current state's index and the moment it began.
 * Triggers, CrossFade and enabling all move through Enter, while AnimatorSystem calls Advance in
 * the tween phase to handle states whose length has passed. Advance sends the state's event first
 * and then loops, follows next or marks the state as ended, unless the event itself entered a
 * state. The bool, float and integer parameters are only stored for callers to read back; they
 * choose no transition.
 */
#include "platform/Presentation/Animator.h"

#include <algorithm>

#include "platform/Core/FrameSystems.h"
#include "platform/Core/Log.h"
#include "platform/Core/RunState.h"
#include "platform/Core/Time.h"
#include "platform/Presentation/StringHash.h"
#include "platform/Scene/TypeRegistry.h"

namespace {

constexpr double kTimeEpsilon = 1e-5;  // see ParticleSystem.cpp

const RegisterStruct<AnimatorState> stateType("AnimatorState", [](auto& s) {
    s.Field("name", &AnimatorState::name);
    s.Field("length", &AnimatorState::length);
    s.Field("loop", &AnimatorState::loop);
    s.Field("next", &AnimatorState::next);
    s.Field("event", &AnimatorState::event);
    s.Field("trigger", &AnimatorState::trigger);
});

// Enabled animators, in the order they were enabled.
std::vector<Ref<Animator>>& Enabled() {
    static std::vector<Ref<Animator>> list;
    return list;
}

}  // namespace

struct AnimatorRegistration {
    static void Build(TypeBuilder<Animator>& t) {
        t.Field("states", &Animator::states);
        t.Field("defaultState", &Animator::defaultState);
        // The wrappers have a single signature each, unlike the overloaded SetTrigger, and turn
        // the text argument into the matching call.
        t.Method("SetTrigger", &Animator::TriggerFromData);
        t.Method("Play", &Animator::PlayFromData);
    }
};

// State ends run after the routines, in the tween phase, so an event sees this frame's Updates.
struct AnimatorSystem {
    static void Run() {
        // A copy, since events sent during Advance can enable or disable animators and so change
        // the live list.
        std::vector<Ref<Animator>> snapshot = Enabled();
        for (const Ref<Animator>& a : snapshot)
            if (Animator* animator = a.TryGet(); animator && animator->isActiveAndEnabled())
                animator->Advance();
    }
};

namespace {
const RegisterComponent<Animator> animatorType("Animator", 0, AnimatorRegistration::Build);
const bool registered = [] {
    platform::RegisterFrameSystem(FramePhase::Tweens, AnimatorSystem::Run);
    platform::RegisterRunReset([] { Enabled().clear(); });
    return true;
}();
}  // namespace

int Animator::StringToHash(std::string_view name) {
    return platform::detail::StableStringHash(name);
}

// Looks up with find so that reading an unset parameter does not create an entry.
bool Animator::GetBool(int hash) const {
    auto it = bools_.find(hash);
    return it != bools_.end() && it->second;
}
float Animator::GetFloat(int hash) const {
    auto it = floats_.find(hash);
    return it == floats_.end() ? 0.0f : it->second;
}
int Animator::GetInteger(int hash) const {
    auto it = ints_.find(hash);
    return it == ints_.end() ? 0 : it->second;
}

int Animator::Find(std::string_view stateName) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == stateName) return static_cast<int>(i);
    return -1;
}

// The start time may lie in the past: Advance passes the exact end of the previous state so that
// leftover time counts towards the new one. Entering the current state again restarts it and still
// raises entries_.
void Animator::Enter(int index, double at) {
    current_ = index;
    stateStart_ = at;
    ended_ = false;
    ++entries_;
}

// The trigger is remembered even when no state answers to it. The first match in list order is
// entered from whatever state is current, including itself.
void Animator::SetTrigger(int hash) {
    triggers_.insert(hash);
    for (size_t i = 0; i < states.size(); ++i) {
        const AnimatorState& s = states[i];
        if (StringToHash(s.trigger.empty() ? s.name : s.trigger) == hash) {
            Enter(static_cast<int>(i), Time::timeAsDouble());
            return;
        }
    }
}

bool Animator::CrossFade(const std::string& stateName, float transitionSeconds) {
    const int index = Find(stateName);
    if (index < 0) {
        Debug::LogWarning("Animator on '" + name() + "' has no state '" + stateName + "'");
        return false;
    }
    transition_ = transitionSeconds;
    Enter(index, Time::timeAsDouble());
    return true;
}

// The index is checked against the list because states is public and can shrink. The static empty
// string gives the returned reference something lasting to point at.
const std::string& Animator::GetCurrentStateName() const {
    static const std::string none;
    return current_ >= 0 && current_ < static_cast<int>(states.size())
               ? states[static_cast<size_t>(current_)].name
               : none;
}

// Keeps growing past the length once a state has ended with nowhere to go.
float Animator::currentStateTime() const {
    if (current_ < 0) return 0;
    return static_cast<float>(Time::timeAsDouble() - stateStart_);
}

// Catches up on several ends in one frame. If a 0.1 second state leads to a 0.2 second one and
// 0.25 seconds have passed, the first ends at 0.1, the second starts there, and the next pass
// finds it 0.15 in and returns.
void Animator::Advance() {
    // Zero-length states could chain forever; one pass over every state per frame is plenty.
    for (size_t guard = 0; guard <= states.size(); ++guard) {
        if (ended_ || current_ < 0 || current_ >= static_cast<int>(states.size())) return;
        // A copy, because the event below may edit the states list while next, loop and name are
        // still needed.
        const AnimatorState state = states[static_cast<size_t>(current_)];
        const double length = std::max(0.0, static_cast<double>(state.length));
        if (Time::timeAsDouble() - stateStart_ < length - kTimeEpsilon) return;
        if (state.loop && length <= 0) return;  // no end to reach

        // A count rather than the index, so an event that re-enters the same state is noticed too.
        const unsigned entriesBefore = entries_;
        const double endedAt = stateStart_ + length;
        // The event may destroy this animator, so self is tested before any member is touched
        // again.
        Ref<Animator> self(this);
        if (!state.event.empty())
            gameObject()->SendMessage(state.event, SendMessageOptions::DontRequireReceiver);
        if (!self || !isActiveAndEnabled()) return;
        if (entries_ != entriesBefore) continue;  // the event chose the next state itself

        if (state.loop) {
            // Moves the start by one length instead of to the current time, which keeps loops in
            // step and leaves unprocessed cycles for the next pass or frame. Enter is not used, so
            // this is not counted as an entry.
            stateStart_ = endedAt;
        } else if (int next = state.next.empty() ? -1 : Find(state.next); next >= 0) {
            Enter(next, endedAt);
        } else {
            if (!state.next.empty())
                Debug::LogWarning("Animator on '" + name() + "': state '" + state.name +
                                  "' goes to unknown state '" + state.next + "'");
            // Stops the event from being sent again every frame; the next Enter clears it.
            ended_ = true;
        }
    }
}

// Each enable restarts from the default state, while triggers and parameters keep their values.
// When there is no state to enter, current_ is left untouched.
void Animator::OnEnable() {
    Enabled().emplace_back(this);
    const int index = defaultState.empty() ? (states.empty() ? -1 : 0) : Find(defaultState);
    if (index < 0 && !defaultState.empty())
        Debug::LogWarning("Animator on '" + name() + "' has no default state '" + defaultState +
                          "'");
    if (index >= 0) Enter(index, Time::timeAsDouble());
}

void Animator::OnDisable() {
    auto& list = Enabled();
    list.erase(std::remove_if(list.begin(), list.end(),
                              [this](const Ref<Animator>& a) { return a.TryGet() == this || !a; }),
               list.end());
}
