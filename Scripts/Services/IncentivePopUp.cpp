#include "Services/IncentivePopUp.h"

#include "Components/Helper/Actions.h"
#include "Services/Helper.h"
#include "platform/Camera/Camera.h"
#include "platform/Core/SceneObjects.h"
#include "platform/Core/Transform.h"
#include "platform/Input/Input.h"
#include "platform/Scene/TypeRegistry.h"
#include "platform/UI/Canvas.h"
#include "platform/UI/Graphic.h"

namespace {
const RegisterComponent<IncentivePopUp> registration("IncentivePopUp", 0, [](auto& t) {
    t.Field("canvas", &IncentivePopUp::canvas);
    t.Field("panel", &IncentivePopUp::panel);
    t.Field("popUpBox", &IncentivePopUp::popUpBox);
    t.Field("coinPopUpBox", &IncentivePopUp::coinPopUpBox);
    t.Field("buttonTextValue", &IncentivePopUp::buttonTextValue);
    t.Field("characterHolder", &IncentivePopUp::characterHolder);
    t.Field("watchAd", &IncentivePopUp::watchAd);
    t.Field("detailsText", &IncentivePopUp::detailsText);
    t.Field("titleText", &IncentivePopUp::titleText);
    t.Field("showedCharacter", &IncentivePopUp::showedCharacter);
    t.Field("characterImage", &IncentivePopUp::characterImage);
    t.Method("OpenCoinPopUp", &IncentivePopUp::OpenCoinPopUp);
    t.Method("ButtonAction", &IncentivePopUp::ButtonAction);
    t.Method("Cancel", &IncentivePopUp::Cancel);
    t.Method("ActiveCharacterHolder", &IncentivePopUp::ActiveCharacterHolder);
    t.Method("OpenWithoutAnimation", &IncentivePopUp::OpenWithoutAnimation);
    t.Method("FadePanel", &IncentivePopUp::FadePanel);
});

const Vector3 kZero{0, 0, 0};
const Vector3 kFlat{1, 1, 0};
const Vector3 kOne{1, 1, 1};
const Vector3 kOver{IncentivePopUp::kOvershoot, IncentivePopUp::kOvershoot, 0};

// Changes only the alpha and writes the colour back, so the image keeps its tint.
void SetAlpha(const Ref<Image>& image, float alpha) {
    if (!image) return;
    Color c = image->color;
    c.a = alpha;
    image->color = c;
}
}  // namespace

void IncentivePopUp::Awake() {
    // A dialog that does not get the instance stops here and leaves its canvas as the scene set
    // it.
    if (!Instance.Claim(this)) return;
    ShowCanvas(false);
    GiveCanvasTheMainCamera();
}

void IncentivePopUp::Update() {
    if (Input::GetKeyDown(KeyCode::C)) OpenCoinPopUp();
}

void IncentivePopUp::Open(const std::string& title, const std::string& details,
                          const std::string& buttonText, bool /*isToActiveCharacterHolder*/,
                          Callback isButtonClicked) {
    GiveCanvasTheMainCamera();
    isSubmitClicked = std::move(isButtonClicked);
    if (titleText) titleText->text = title;
    if (detailsText) {
        detailsText->text = details;
        // Undoes ActiveCharacterHolder, which hides this text; to show the holder instead, call
        // that after Open.
        detailsText->gameObject()->SetActive(true);
    }
    if (!buttonText.empty() && buttonTextValue) buttonTextValue->text = buttonText;
    StartCoroutine(StartToOpen(false));
}

void IncentivePopUp::OpenCoinPopUp() {
    GiveCanvasTheMainCamera();
    StartCoroutine(StartToOpen(true));
}

Routine IncentivePopUp::StartToOpen(bool isCoinPopUp) {
    ShowCanvas(true);
    if (panel) StartCoroutine(Actions::FadeTo(panel, kDimAlpha, kZoomTime));
    // Both boxes are shrunk before either is activated, so the chosen one grows from nothing
    // whatever size the last closing or OpenWithoutAnimation left.
    for (const Ref<GameObject>* box : {&popUpBox, &coinPopUpBox})
        if (*box) (*box)->transform()->localScale = kZero;
    const Ref<GameObject> chosen = isCoinPopUp ? coinPopUpBox : popUpBox;
    Helper::SetActive(chosen, true);
    Helper::SetActive(isCoinPopUp ? popUpBox : coinPopUpBox, false);
    if (chosen) {
        co_await Actions::ZoomTo(chosen, kOver, kZoomTime);
        // Unlike the question box, the depth settles at 1.
        StartCoroutine(Actions::ZoomTo(chosen, kOne, kZoomTime));
    }
    // Set after the first zoom, about 0.2 s in, while the box is still settling from 1.1 to 1 for
    // another 0.2 s.
    isOpen = true;
}

void IncentivePopUp::Close(Callback isClicked) {
    StartCoroutine(StartToClose(std::move(isClicked), false));
}

Routine IncentivePopUp::StartToClose(Callback isClicked, bool isCoinPopUp) {
    // The running close calls back; a second (a press during it) would call back again.
    if (closing_) co_return;
    closing_ = true;
    if (panel) StartCoroutine(Actions::FadeTo(panel, 0, kZoomTime));
    const Ref<GameObject> chosen = isCoinPopUp ? coinPopUpBox : popUpBox;
    if (chosen) {
        co_await Actions::ZoomTo(chosen, kOver, kZoomTime);
        co_await Actions::ZoomTo(chosen, kZero, kZoomTime);
    }
    ShowCanvas(false);
    isOpen = false;
    closing_ = false;  // before the callback, which may open the dialog again
    if (isClicked) isClicked(true);
    if (showedCharacter) Destroy(showedCharacter.get());
}

void IncentivePopUp::Cancel(bool isCoinPopUp) {
    StartCoroutine(StartToClose(isSubmitClicked, isCoinPopUp));
}

void IncentivePopUp::ButtonAction() {
    if (closing_) return;
    if (cancelAnimation) {
        if (Callback onClick = isSubmitClicked) onClick(true);
        StartCoroutine(StartToClose(nullptr, false));
        return;
    }
    StartCoroutine(StartToClose(isSubmitClicked, false));
}

void IncentivePopUp::ActiveCharacterHolder() {
    Helper::SetActive(characterHolder, true);
    if (detailsText) detailsText->gameObject()->SetActive(false);
}

void IncentivePopUp::OpenWithoutAnimation() {
    ShowCanvas(true);
    // Sets the dimmer's end value directly, with no coroutine; which box is active and what the
    // texts say stay unchanged.
    SetAlpha(panel, kDimAlpha);
    if (popUpBox) popUpBox->transform()->localScale = kFlat;
    isOpen = true;
}

void IncentivePopUp::FadePanel(float alpha) {
    if (!panel) return;
    // A fade to exactly 1 starts from clear; any other target, such as 0.7, starts from the
    // current alpha.
    if (alpha == 1) SetAlpha(panel, 0);
    StartCoroutine(Actions::FadeTo(panel, alpha, kZoomTime));
}

void IncentivePopUp::ShowCanvas(bool shown) {
    if (canvas) canvas->gameObject()->SetActive(shown);
}

void IncentivePopUp::GiveCanvasTheMainCamera() {
    if (canvas) canvas->worldCamera = Camera::main();
}
