// Animator: a small state machine of named states with lengths, driven by triggers, cross-fades
// and parameters, in game time. At the end of a state it can call a method by name on its object
// (the clip's animation event). Poses are not evaluated.
#pragma once

#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Core/Component.h"

// Data: {"name": "Unlock", "length": 0.5, "loop": false, "next": "Idle", "event": "OnUnlocked",
//        "trigger": "triggerToOpen"}
struct AnimatorState {
    std::string name;
    float length = 1;     // seconds of game time, >= 0
    bool loop = false;    // a looping state repeats (and sends its event) until left
    std::string next;     // state entered when this one ends; empty: stay at the end
    std::string event;    // method sent to the object's components when the state ends
    std::string trigger;  // trigger that moves here; empty: a trigger named like the state
};

class Animator : public Component {
public:
    std::vector<AnimatorState> states;
    // Entered every time the animator is enabled; empty: the first state.
    std::string defaultState;

    // Stable hash of a parameter or state name (the same function as Material::PropertyToID).
    static int StringToHash(std::string_view name);

    // Sets the trigger (readable with triggered() until ResetTrigger) and enters, from the start,
    // the state that the trigger names, if any.
    void SetTrigger(const std::string& name) { SetTrigger(StringToHash(name)); }
    void SetTrigger(int hash);
    void ResetTrigger(const std::string& name) { ResetTrigger(StringToHash(name)); }
    void ResetTrigger(int hash) { triggers_.erase(hash); }
    bool triggered(const std::string& name) const { return triggered(StringToHash(name)); }
    bool triggered(int hash) const { return triggers_.contains(hash); }

    // Parameters; unset ones read false / 0.
    void SetBool(const std::string& name, bool value) { SetBool(StringToHash(name), value); }
    void SetBool(int hash, bool value) { bools_[hash] = value; }
    bool GetBool(const std::string& name) const { return GetBool(StringToHash(name)); }
    bool GetBool(int hash) const;
    void SetFloat(const std::string& name, float value) { SetFloat(StringToHash(name), value); }
    void SetFloat(int hash, float value) { floats_[hash] = value; }
    float GetFloat(const std::string& name) const { return GetFloat(StringToHash(name)); }
    float GetFloat(int hash) const;
    void SetInteger(const std::string& name, int value) { SetInteger(StringToHash(name), value); }
    void SetInteger(int hash, int value) { ints_[hash] = value; }
    int GetInteger(const std::string& name) const { return GetInteger(StringToHash(name)); }
    int GetInteger(int hash) const;

    // Enters the state from its start at once; the blend time is only recorded (poses are not
    // blended). An unknown name logs a warning and keeps the current state; returns false then.
    bool CrossFade(const std::string& stateName, float transitionSeconds);
    bool Play(const std::string& stateName) { return CrossFade(stateName, 0); }

    // Empty before the first state is entered.
    const std::string& GetCurrentStateName() const;
    bool IsInState(const std::string& stateName) const {
        return GetCurrentStateName() == stateName;
    }
    // Seconds of game time since the current state (or its current loop) began.
    float currentStateTime() const;
    // The blend time of the last CrossFade.
    float transitionDuration() const { return transition_; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend struct AnimatorSystem;
    void TriggerFromData(std::string name) { SetTrigger(name); }
    void PlayFromData(std::string name) { Play(name); }
    friend struct AnimatorRegistration;
    int Find(std::string_view stateName) const;
    void Enter(int index, double at);
    // Runs state ends that game time has reached: events, loops and `next` states.
    void Advance();

    std::map<int, bool> bools_;
    std::map<int, float> floats_;
    std::map<int, int> ints_;
    std::set<int> triggers_;
    int current_ = -1;
    double stateStart_ = 0;
    bool ended_ = false;  // the current (non-looping) state reached its end with nowhere to go
    float transition_ = 0;
    unsigned entries_ = 0;  // counts state entries, so Advance sees a change made by an event
};
