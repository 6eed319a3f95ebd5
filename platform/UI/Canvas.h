// Canvas, canvas group and canvas scaler: the root of a screen-space UI, group-wide alpha and
// input switches, and the scale that maps a reference resolution onto the screen.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/Core/Component.h"
#include "platform/Math/Vector2.h"
#include "platform/Scene/EnumNames.h"

class Camera;
class LayoutRecord;
class GameObject;
class RectTransform;

// A screen-space overlay canvas. A root canvas's rect covers the whole screen: canvas units are
// screen pixels divided by scaleFactor(), with a bottom-left origin. Canvases draw (and are hit)
// in ascending sortingOrder; a nested canvas shares its parent's order and draw sequence unless
// overrideSorting is set. Every frame, late, a root canvas lays out its tree (see Layout.h).
class Canvas : public Component {
public:
    Canvas();
    ~Canvas() override;
    int sortingOrder = 0;
    bool overrideSorting = false;
    // Used when no enabled CanvasScaler sits on the root canvas. Must be > 0.
    float scaleFactor = 1;
    // The camera a camera-space canvas would draw with. Recorded only: every canvas here is a
    // screen overlay, so this changes neither drawing nor hit testing.
    Ref<Camera> worldCamera;
    // A root canvas that stands for a phone's native view above the game's surface (the SDK
    // stand-ins' screens): drawn over every other canvas and hit as usual, but left out of the
    // game's own capture of the screen (FrameCapture::Read). Set from code, never from data.
    bool nativeView = false;

    bool isRootCanvas() const;
    Canvas* rootCanvas();
    // The canvas whose sortingOrder this one draws with: itself when root or overriding.
    Canvas* sortingCanvas();
    int effectiveSortingOrder() { return sortingCanvas()->sortingOrder; }
    // Screen pixels per canvas unit (of the root canvas).
    float effectiveScaleFactor();
    RectTransform* rectTransform() const;

    // The screen size in pixels, as the canvases see it.
    static Vector2 ScreenSize();

protected:
    void LateUpdate() override;

private:
    // Whether this is a root canvas, as of a structure version of the scene graph.
    bool root_ = false;
    std::uint64_t rootAt_ = 0;
    std::unique_ptr<LayoutRecord> layout_;
};

// Applies to its object and every descendant. alpha multiplies down the hierarchy; a group with
// ignoreParentGroups stops the walk upward. A disabled group counts as absent.
class CanvasGroup : public Component {
public:
    float alpha = 1;  // 0..1
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    // Product of the alphas of the enabled groups over `g` (1 when none).
    static float EffectiveAlpha(const GameObject* g);
    // False when an enabled group over `g` has interactable off.
    static bool AllowsInteraction(const GameObject* g);
    // False when an enabled group over `g` has blocksRaycasts off.
    static bool AllowsRaycasts(const GameObject* g);
};

// Sets the scale of the root canvas on its object.
class CanvasScaler : public Component {
public:
    enum class ScaleMode { ConstantPixelSize = 0, ScaleWithScreenSize = 1 };
    ScaleMode uiScaleMode = ScaleMode::ConstantPixelSize;
    // ConstantPixelSize: screen pixels per canvas unit (> 0).
    float scaleFactor = 1;
    // ScaleWithScreenSize: the resolution (pixels) the UI was designed for, and how much the
    // height (1) rather than the width (0) decides the scale.
    Vector2 referenceResolution{1080, 1920};
    float matchWidthOrHeight = 0;  // 0..1

    // Screen pixels per canvas unit for the current screen.
    float ComputeScaleFactor() const;
};

template <>
struct EnumNames<CanvasScaler::ScaleMode> {
    static constexpr bool defined = true;
    static std::vector<std::pair<std::string, int>> names() {
        return {{"ConstantPixelSize", 0}, {"ScaleWithScreenSize", 1}};
    }
};
