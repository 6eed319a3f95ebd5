/*
 * Finds the canvas that governs an element, lays out each root canvas once per frame and works out
 * the scale and group settings that elements inherit. Nested canvases do no layout of their own
 * and take their scale from the root. Group questions all go through EveryGroup, which climbs from
 * the object towards the top.
 */
#include "platform/UI/Canvas.h"

#include <cmath>

#include "platform/Camera/Camera.h"
#include "platform/Camera/Screen.h"
#include "platform/Core/GameObject.h"
#include "platform/Core/Hierarchy.h"
#include "platform/Scene/TypeRegistry.h"
#include "platform/UI/Layout.h"
#include "platform/UI/RectTransform.h"

// After the other LateUpdates, so that layout sees what they moved this frame.
static const RegisterComponent<Canvas> canvasRegistration("Canvas", 1000, [](auto& t) {
    t.Field("sortingOrder", &Canvas::sortingOrder)
        .Field("overrideSorting", &Canvas::overrideSorting)
        .Field("scaleFactor", &Canvas::scaleFactor)
        .Field("worldCamera", &Canvas::worldCamera);
});
static const RegisterComponent<CanvasGroup> groupRegistration("CanvasGroup", 0, [](auto& t) {
    t.Field("alpha", &CanvasGroup::alpha)
        .Field("interactable", &CanvasGroup::interactable)
        .Field("blocksRaycasts", &CanvasGroup::blocksRaycasts)
        .Field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
});
static const RegisterComponent<CanvasScaler> scalerRegistration("CanvasScaler", 0, [](auto& t) {
    t.Field("uiScaleMode", &CanvasScaler::uiScaleMode)
        .Field("scaleFactor", &CanvasScaler::scaleFactor)
        .Field("referenceResolution", &CanvasScaler::referenceResolution)
        .Field("matchWidthOrHeight", &CanvasScaler::matchWidthOrHeight);
});

Vector2 Canvas::ScreenSize() {
    return {static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
}

bool Canvas::isRootCanvas() const {
    for (Transform* t = transform()->parent(); t; t = t->parent())
        if (t->GetComponent<Canvas>()) return false;
    return true;
}

// Climbs to the top without stopping at the first hit, so the outermost canvas wins.
Canvas* Canvas::rootCanvas() {
    Canvas* root = this;
    for (Transform* t = transform()->parent(); t; t = t->parent())
        if (auto* c = t->GetComponent<Canvas>()) root = c;
    return root;
}

// The nearest canvas, this one included, that sorts for itself: a nested one without
// overrideSorting is passed over in favour of the next above it.
Canvas* Canvas::sortingCanvas() {
    for (Transform* t = transform(); t; t = t->parent()) {
        auto* c = t->GetComponent<Canvas>();
        if (c && (c->overrideSorting || c->isRootCanvas())) return c;
    }
    return this;
}

// An enabled scaler on the root takes the place of the root's own scaleFactor. A nested canvas's
// scaleFactor is not read, and a root value of 0 or less counts as 1.
float Canvas::effectiveScaleFactor() {
    Canvas* root = rootCanvas();
    if (auto* scaler = root->GetComponent<CanvasScaler>(); scaler && scaler->enabled())
        return scaler->ComputeScaleFactor();
    return root->scaleFactor > 0 ? root->scaleFactor : 1.0f;
}

RectTransform* Canvas::rectTransform() const {
    return dynamic_cast<RectTransform*>(transform());
}

Canvas::Canvas() = default;
Canvas::~Canvas() = default;

void Canvas::LateUpdate() {
    // root_ holds only for the hierarchy version in rootAt_, so the climb through the parents is
    // repeated only after the version has changed.
    if (rootAt_ != Hierarchy::version()) {
        root_ = isRootCanvas();
        rootAt_ = Hierarchy::version();
    }
    if (!root_) return;
    RectTransform* rt = rectTransform();
    if (!rt) return;
    if (!layout_) layout_ = std::make_unique<LayoutRecord>();
    layout_->Update(rt);
}

namespace {
// True when no enabled group fails the test, so also when there is none. A group is tested before
// its ignoreParentGroups ends the climb, so its own settings still count; a disabled group neither
// counts nor ends it.
template <class Fn>
bool EveryGroup(const GameObject* g, Fn test) {
    for (const GameObject* a : g->Ancestry()) {
        auto* group = a->GetComponent<CanvasGroup>();
        if (!group || !group->enabled()) continue;
        if (!test(*group)) return false;
        if (group->ignoreParentGroups) break;
    }
    return true;
}
}  // namespace

float CanvasGroup::EffectiveAlpha(const GameObject* g) {
    float alpha = 1;
    // Returns true for each group so that the climb goes on: two nested groups of 0.5 give 0.25.
    EveryGroup(g, [&](const CanvasGroup& c) {
        alpha *= c.alpha;
        return true;
    });
    return alpha;
}

bool CanvasGroup::AllowsInteraction(const GameObject* g) {
    return EveryGroup(g, [](const CanvasGroup& c) { return c.interactable; });
}

bool CanvasGroup::AllowsRaycasts(const GameObject* g) {
    return EveryGroup(g, [](const CanvasGroup& c) { return c.blocksRaycasts; });
}

float CanvasScaler::ComputeScaleFactor() const {
    if (uiScaleMode == ScaleMode::ConstantPixelSize || referenceResolution.x <= 0 ||
        referenceResolution.y <= 0)
        return scaleFactor > 0 ? scaleFactor : 1.0f;
    // Blend in log space, so that a screen twice as wide and half as high scales by 1 at 0.5.
    const Vector2 screen = Canvas::ScreenSize();
    // A screen without area would put minus infinity into the logarithms below.
    if (screen.x <= 0 || screen.y <= 0) return 1;
    const float logW = std::log2(screen.x / referenceResolution.x);
    const float logH = std::log2(screen.y / referenceResolution.y);
    // A match of 0 follows the width alone and 1 the height. It is clamped because the unclamped
    // blend would run past both.
    return std::exp2(Mathf::LerpUnclamped(logW, logH, Mathf::Clamp01(matchWidthOrHeight)));
}
