// StandInScreen: what the SDK stand-ins draw over the game (test ads, the banner, the mediation
// debugger, the game services' screens), built from code: a root canvas kept across scene loads,
// a native view (Canvas::nativeView) above every canvas of the game, so never in the game's own
// screen capture, scaled like the game's canvases (a 540 x 960 reference, width and height
// weighed alike), in one palette.
#pragma once

#include <functional>
#include <string>

#include "platform/Math/Color.h"
#include "platform/Math/Vector2.h"
#include "platform/Presentation/TextAnchor.h"
#include "platform/UI/LayoutCore.h"

class Button;
class GameObject;
class Image;
class RectTransform;
class Text;
class Transform;

struct StandInScreen {
    static constexpr int kBannerOrder = 30000;
    static constexpr int kFullscreenAdOrder = 30100;
    static constexpr int kGameServicesOrder = 30150;
    static constexpr int kDebuggerOrder = 30200;

    static const Color kSlate;       // backgrounds
    static const Color kSlateLight;  // panels and rows on the background
    static const Color kTeal;        // accents and buttons
    static const Color kWhite;       // text
    static const Color kMuted;       // secondary text

    // A root canvas named `name` in the scene kept across loads, with a raycaster. With a
    // background colour, a full-screen image of it that takes every UI raycast (the screen is
    // blocked); without one (alpha 0), nothing but the children is hit.
    static GameObject* Create(const std::string& name, int sortingOrder, Color background);
    // A rectangle under `parent`, placed by anchors (equal anchors pin a point), filled with
    // `color` (alpha 0: no image). Only boxes that become buttons are raycast targets.
    static RectTransform* Box(Transform* parent, const std::string& name, Vector2 anchorMin,
                              Vector2 anchorMax, Vector2 size, Vector2 position, Color color);
    // A label filling `parent`'s rect shifted by `position`, never a raycast target.
    static Text* Label(Transform* parent, const std::string& name, const std::string& text,
                       int fontSize, Color color, bool bold,
                       TextAnchor alignment = TextAnchor::MiddleCenter, Vector2 position = {0, 0});
    // Makes the box a button whose click calls `onClick`.
    static Button* MakeButton(RectTransform* box, std::function<void()> onClick);
};
