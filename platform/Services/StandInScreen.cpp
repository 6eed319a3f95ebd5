/*
 * Builds screens from game objects in code: Create makes the root, Box places the rectangles below
 * it, and Label and MakeButton add a text or a button. Alpha decides whether a box gets an image.
 * Images start out ignoring raycasts, and only Create's background and MakeButton switch them on,
 * so a click on a button's label goes to the button's own image.
 */
#include "platform/Services/StandInScreen.h"

#include "platform/Core/SceneObjects.h"
#include "platform/UI/Canvas.h"
#include "platform/UI/EventSystem.h"
#include "platform/UI/Graphic.h"
#include "platform/UI/RectTransform.h"
#include "platform/UI/Selectable.h"

const Color StandInScreen::kSlate{0.106f, 0.153f, 0.2f, 1.0f};  // #1b2733
const Color StandInScreen::kSlateLight{0.16f, 0.22f, 0.28f, 1.0f};
const Color StandInScreen::kTeal{0.13f, 0.62f, 0.62f, 1.0f};
const Color StandInScreen::kWhite{1.0f, 1.0f, 1.0f, 1.0f};
const Color StandInScreen::kMuted{0.72f, 0.78f, 0.82f, 1.0f};

GameObject* StandInScreen::Create(const std::string& name, int sortingOrder, Color background) {
    GameObject* root = GameObject::Create(name);
    auto* rect = root->AddComponent<RectTransform>();
    auto* canvas = root->AddComponent<Canvas>();
    canvas->sortingOrder = sortingOrder;
    canvas->nativeView = true;  // on a phone, a view above the game's surface
    auto* scaler = root->AddComponent<CanvasScaler>();
    scaler->uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
    // With the 0.5 below, a 1080 x 1920 screen is scaled by 2, and 1080 x 960, twice the reference
    // in width only, by about 1.41.
    scaler->referenceResolution = {540, 960};
    scaler->matchWidthOrHeight = 0.5f;
    root->AddComponent<GraphicRaycaster>();
    if (background.a > 0) {
        RectTransform* blocker =
            Box(rect, "Background", {0, 0}, {1, 1}, {0, 0}, {0, 0}, background);
        // Box leaves its images out of raycasts, so the blocker is switched on here. The image is
        // there because Box tests the same alpha.
        blocker->GetComponent<Image>()->raycastTarget = true;
    }
    DontDestroyOnLoad(root);
    return root;
}

RectTransform* StandInScreen::Box(Transform* parent, const std::string& name, Vector2 anchorMin,
                                  Vector2 anchorMax, Vector2 size, Vector2 position, Color color) {
    GameObject* g = GameObject::Create(name);
    auto* rect = g->AddComponent<RectTransform>();
    rect->SetParent(parent, false);
    rect->SetAnchorMin(anchorMin);
    rect->SetAnchorMax(anchorMax);
    // Added to the span of the anchors: {0, 0} between anchors {0, 0} and {1, 1} fills the parent,
    // while with equal anchors it is the whole size.
    rect->SetSizeDelta(size);
    rect->SetAnchoredPosition(position);
    if (color.a > 0) {
        auto* image = g->AddComponent<Image>();
        image->color = color;
        image->raycastTarget = false;
    }
    return rect;
}

Text* StandInScreen::Label(Transform* parent, const std::string& name, const std::string& text,
                           int fontSize, Color color, bool bold, TextAnchor alignment,
                           Vector2 position) {
    // The clear colour keeps Box from adding an Image, so the Text is the only graphic on this
    // object.
    RectTransform* rect = Box(parent, name, {0, 0}, {1, 1}, {0, 0}, position, Color::clear);
    auto* label = rect->gameObject()->AddComponent<Text>();
    label->text = text;
    label->fontSize = fontSize;
    label->color = color;
    label->font = bold ? "DejaVuSans-Bold" : "DejaVuSans";
    label->alignment = alignment;
    label->raycastTarget = false;
    return label;
}

Button* StandInScreen::MakeButton(RectTransform* box, std::function<void()> onClick) {
    GameObject* g = box->gameObject();
    Image* image = g->GetComponent<Image>();
    // A box made with alpha 0 has no image; a clear one gives the button an area to be hit without
    // being seen.
    if (!image) {
        image = g->AddComponent<Image>();
        image->color = Color::clear;
    }
    image->raycastTarget = true;
    auto* button = g->AddComponent<Button>();
    button->targetGraphic = image;
    button->onClick.AddListener(button, std::move(onClick));
    return button;
}
