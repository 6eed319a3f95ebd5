// ButtonSprite: a sprite with a box collider that acts as a button. A release of the primary
// pointer over the collider invokes `onClick`, wherever the press began; the hover state only
// tints the sprite, blending towards `hoverColor` or `normalColor` over `fadeDuration`.
//
// The pointer is turned into a ray along this object's forward axis, from the pointer's world
// point through `cam`: at depth 0 for an orthographic camera; for a perspective one, whose depth-0
// point is its own position whatever the pointer, at this object's depth.
#pragma once

#include "platform/Core/Component.h"
#include "platform/Math/Color.h"
#include "platform/Scene/EventList.h"

class BoxCollider;
class Camera;
class Collider;
class SpriteRenderer;

class ButtonSprite : public Component {
public:
    static constexpr float kRayLength = 100;

    Ref<SpriteRenderer> targetGraphic;
    Ref<BoxCollider> boxCollider;
    Color normalColor;
    Color hoverColor;
    float fadeDuration = 0.1f;  // seconds of game time
    EventList onClick;
    Ref<Camera> cam;  // the main camera, taken at start
    bool isHovered = false;

protected:
    void Start() override;
    void Update() override;

private:
    // The collider under the pointer, or nullptr.
    Collider* HitCollider() const;
    void TintTowards(Color goal);
    bool warned_ = false;
};
