// AnimationHash: animator parameter hashes of the kit's animation names; nothing reads them yet.
#pragma once

#include "platform/Presentation/Animator.h"

// Turns animator parameter names into integer hashes held as constants, so that code can pass a
// number where it would otherwise pass a string. The class serves only as a named scope: its
// constructor is deleted and its values are static.
class AnimationHash {
public:
    AnimationHash() = delete;

    // The text must match the parameter's name in the animator, since another spelling hashes
    // differently. Being inline, each constant is one shared object however many files include it.
    static inline const int Velocity = Animator::StringToHash("Velocity");
    static inline const int MoveSpeed = Animator::StringToHash("MoveSpeed");
    static inline const int Move = Animator::StringToHash("Move");
    static inline const int Win = Animator::StringToHash("Win");
    static inline const int Lost = Animator::StringToHash("Lost");
    static inline const int Hit = Animator::StringToHash("Hit");
    static inline const int Drift = Animator::StringToHash("Drift");
    static inline const int DriftSide = Animator::StringToHash("DriftSide");
    static inline const int Jump = Animator::StringToHash("Jump");
    static inline const int Dead = Animator::StringToHash("Dead");
    static inline const int Attack = Animator::StringToHash("Attack");
    static inline const int AttackIndex = Animator::StringToHash("AttackIndex");
    static inline const int Walk = Animator::StringToHash("Walk");
    static inline const int Throw = Animator::StringToHash("Throw");
    static inline const int WalkIndex = Animator::StringToHash("WalkIndex");
};
