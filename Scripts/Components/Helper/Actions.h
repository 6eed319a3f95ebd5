// Actions: factories of timed transition routines (move, fade, zoom, colour, rotate, shake, jump,
// count), started by the caller on one of its own components.
#pragma once

#include "platform/Core/Component.h"
#include "platform/Core/Routine.h"
#include "platform/Math/Color.h"
#include "platform/Math/Quaternion.h"
#include "platform/Math/Vector3.h"

class Image;
class Text;
class TextMesh;
class Material;
class MeshRenderer;
class SpriteRenderer;
class ParticleSystem;

// Each factory only stores its arguments; the routine runs once started (StartCoroutine, or
// co_await inside another routine on the same owner) and stops with its owner's object.
//
// Bounded members share one rule. The first step runs inside the start call and takes the start
// value; every step adds frame time ÷ duration (game seconds, single precision) to the progress t
// and writes the linear (slerp for rotations) interpolation at clamp(t, 0, 1); the step that
// takes t to 1 or more writes the target exactly and the routine finishes on the next frame.
// Nothing cancels a routine; a missing target fails the step (the runner logs it and drops the
// routine). Durations are seconds of game time; a zero duration writes the target at once.
// Positions and scales are local; colours are 0..1 per channel; angles are degrees.
class Actions : public Component {
public:
    Actions() = default;

    // Progress by the fixed time step every frame, whatever the frame time or time scale.
    static Routine MoveWithFixedTime(Ref<GameObject> obj, Vector3 position, float duration);
    static Routine Move(Ref<GameObject> obj, Vector3 position, float duration);
    static Routine Move(Ref<Transform> trans, Vector3 position, float duration);

    // Alpha to aValue, red, green and blue kept as they were at the first step.
    // On a scene object: its sprite renderer, looked up at every step.
    static Routine FadeTo(Ref<GameObject> obj, float aValue, float aTime);
    // The main colour of the renderer's own material copy (shared users are not affected). A
    // renderer without a material ends the routine with a logged MissingReferenceError.
    static Routine FadeTo(Ref<MeshRenderer> mr, float aValue, float aTime);
    static Routine FadeTo(Ref<SpriteRenderer> sr, float aValue, float aTime);
    // The start colour: particles emitted from then on.
    static Routine FadeTo(Ref<ParticleSystem> obj, float aValue, float aTime);
    static Routine FadeTo(Ref<Text> text, float aValue, float duration);
    static Routine FadeTo(Ref<TextMesh> text, float aValue, float duration);
    static Routine FadeTo(Ref<Image> image, float aValue, float duration);

    // Local scale on all three axes.
    static Routine ZoomTo(Ref<GameObject> obj, Vector3 scale, float duration);

    // From the current colour, read again at every step: each step covers the share t of the
    // way left.
    static Routine ChangeColor(Ref<Image> g, Color targetColor, float duration);
    // Sprite renderer colour, from the current colour; the first step writes progress 0 and the
    // step that reaches 1 finishes without writing, so it ends short of targetColor (no change
    // at all with aTime of one frame or less).
    static Routine ChangeColor(Ref<GameObject> obj, Color targetColor, float aTime);
    // The material's colour property propertyId (Material::PropertyToID), from its first value.
    static Routine ChangeColor(Ref<Material> m, int propertyId, Color targetColor, float duration);

    // Local rotation toward the Euler angles `target`, slerped from the current value each step.
    static Routine RotateTo(Ref<GameObject> obj, Vector3 target, float duration);
    // World rotation toward `target`.
    static Routine RotateTo(Ref<GameObject> obj, Quaternion target, float duration);
    // World rotation toward the start's Euler angles plus `target`.
    static Routine RotateBy(Ref<GameObject> obj, Vector3 target, float duration);

    // Local position from startPosition to endPosition, raised along local y by
    // jumpHeight × max(0, sin(π × progress)), the progress clamped to 0..1: it ends on
    // endPosition however long the last frame.
    static Routine Jump(Ref<Transform> t, Vector3 startPosition, Vector3 endPosition,
                        float jumpDuration, float jumpHeight);
    static Routine JumpTo(Ref<Transform> t, Vector3 startPosition, Vector3 endPosition,
                          float jumpDuration, float jumpHeight);

    // The label shows the whole part (toward zero) of count × progress, ending on count; every
    // count, the 32-bit limits included.
    static Routine Count(Ref<Text> text, int count, float duration);

    // Replaces local x and y with noise offsets up to `magnitude` (full for the first half, then
    // falling to 0), travelling shakingSpeed along the noise over the whole shake; then moves
    // back toward the saved position by the factor clamp(duration, 0, 1).
    static Routine DoShake(Ref<GameObject> g, float duration, float magnitude, float shakingSpeed);

    // Turns about rotateDirection (the object's own frame) at speed degrees per game second;
    // never finishes.
    static Routine RotateAlways(Ref<GameObject> g, Vector3 rotateDirection, float speed);

    // Not a routine: one step at once. Turns obj's world rotation toward the look rotation from
    // obj to target (world forward as up hint, x and y parts dropped) by 8 × frame time.
    static void RotateAgainstTarget(GameObject* obj, GameObject* target);
};
