/*
 * Drives the question dialog and the revive box, which share one canvas, one pair of callbacks and
 * isOpen. Open fills the box and shows it with or without the zoom; Submit and Cancel hand the
 * stored callback to Close, which hides the revive box at once or runs the closing animation.
 * closing_ blocks the buttons and further closes until the canvas is hidden, and is cleared just
 * before the callback so that the callback can start a new opening.
 */
#include "Services/PopUp.h"

#include "Components/Helper/Actions.h"
#include "Services/Helper.h"
#include "Services/SoundManager.h"
#include "platform/Core/Transform.h"
#include "platform/Scene/TypeRegistry.h"
#include "platform/UI/Canvas.h"
#include "platform/UI/Graphic.h"

namespace {
const RegisterComponent<PopUp> registration("PopUp", 0, [](auto& t) {
    t.Field("canvas", &PopUp::canvas);
    t.Field("panel", &PopUp::panel);
    t.Field("popUpBox", &PopUp::popUpBox);
    t.Field("revivePopUp", &PopUp::revivePopUp);
    t.Field("reviveSliceImage", &PopUp::reviveSliceImage);
    t.Field("submit", &PopUp::submit);
    t.Field("cancel", &PopUp::cancel);
    t.Field("submitTextValue", &PopUp::submitTextValue);
    t.Field("cancelTextValue", &PopUp::cancelTextValue);
    t.Field("titleTextValue", &PopUp::titleTextValue);
    t.Field("detailsTextValue", &PopUp::detailsTextValue);
    t.Method("Submit", &PopUp::Submit);
    t.Method("Cancel", &PopUp::Cancel);
    t.Method("OpenWithoutAnimation", &PopUp::OpenWithoutAnimation);
    t.Method("FadePanel", &PopUp::FadePanel);
});

const Vector3 kZero{0, 0, 0};
const Vector3 kFlat{1, 1, 0};
const Vector3 kOver{PopUp::kOvershoot, PopUp::kOvershoot, 0};

void SetAlpha(const Ref<Image>& image, float alpha) {
    if (!image) return;
    Color c = image->color;
    c.a = alpha;
    image->color = c;
}
}  // namespace

void PopUp::Awake() {
    // A component that does not get the slot leaves its canvas as the scene set it.
    if (!Instance.Claim(this)) return;
    ShowCanvas(false);
}

void PopUp::Open(const std::string& title, const std::string& details,
                 const std::string& submitText, const std::string& cancelText,
                 bool withoutAnimation, Callback onSubmit, Callback onCancel) {
    // Close picks its path by whether the revive box is active, so it must be hidden here for the
    // question box to close with its animation.
    Helper::SetActive(revivePopUp, false);
    Helper::SetActive(popUpBox, true);
    isSubmitClicked = std::move(onSubmit);
    isCancelClicked = std::move(onCancel);
    Helper::SetText(titleTextValue, title);
    Helper::SetText(detailsTextValue, details);
    cancelAnimation = withoutAnimation;
    // Both buttons start hidden so that none stays from the previous opening: labels "OK" and ""
    // show only submit.
    Helper::SetActive(submit, false);
    Helper::SetActive(cancel, false);
    if (!submitText.empty()) {
        Helper::SetText(submitTextValue, submitText);
        Helper::SetActive(submit, true);
    }
    if (!cancelText.empty()) {
        Helper::SetText(cancelTextValue, cancelText);
        Helper::SetActive(cancel, true);
    }
    if (cancelAnimation)
        OpenWithoutAnimation();
    else
        StartCoroutine(StartToOpen());
}

void PopUp::OpenWithoutAnimation() {
    ShowCanvas(true);
    SetAlpha(panel, kDimAlpha);
    if (popUpBox) popUpBox->transform()->localScale = kFlat;
    isOpen = true;
}

Routine PopUp::StartToOpen() {
    ShowCanvas(true);
    if (panel) StartCoroutine(Actions::FadeTo(panel, kDimAlpha, kZoomTime));
    if (popUpBox) {
        popUpBox->transform()->localScale = kZero;
        co_await Actions::ZoomTo(popUpBox, kOver, kZoomTime);
        // Not awaited: isOpen becomes true after the first 0.2 seconds, while the box is still
        // settling from 1.1 to 1. Without a box it becomes true at once.
        StartCoroutine(Actions::ZoomTo(popUpBox, kFlat, kZoomTime));
    }
    isOpen = true;
}

void PopUp::Close(Callback isClicked) {
    if (closing_) return;  // the running close calls back; a second would call back again
    if (revivePopUp && revivePopUp->activeSelf()) {
        Helper::SetActive(revivePopUp, false);
        ShowCanvas(false);
        isOpen = false;
        // Runs last, after the state is already closed, so a callback that opens the dialog again
        // is not undone.
        if (isClicked) isClicked(true);
        return;
    }
    StartCoroutine(StartToClose(std::move(isClicked)));
}

Routine PopUp::StartToClose(Callback isClicked) {
    // Checked here as well as in Close, because this routine is public and can be started
    // directly.
    if (closing_) co_return;
    closing_ = true;
    if (panel) StartCoroutine(Actions::FadeTo(panel, 0, kZoomTime));
    if (popUpBox) {
        // The two zooms run one after the other, so with a box the callback comes about 0.4
        // seconds after the start; the dimmer fades during the first.
        co_await Actions::ZoomTo(popUpBox, kOver, kZoomTime);
        co_await Actions::ZoomTo(popUpBox, kZero, kZoomTime);
    }
    ShowCanvas(false);
    isOpen = false;
    closing_ = false;  // before the callback, which may open the dialog again
    if (isClicked) isClicked(true);
}

void PopUp::Submit() {
    if (closing_) return;
    PlayButtonSound();
    if (cancelAnimation) {
        // A copy: the callback may open the dialog again, which replaces the stored one.
        if (Callback onSubmit = isSubmitClicked) onSubmit(true);
        // The callback has already run, so null is passed to keep it from running a second time.
        Close(nullptr);
        return;
    }
    Close(isSubmitClicked);
}

// The cancel callback also receives true: the argument does not tell which button was pressed,
// only which callback runs does.
void PopUp::Cancel() {
    if (closing_) return;
    PlayButtonSound();
    Close(isCancelClicked);
}

void PopUp::OpenRevivePopUp(Callback onSubmit, Callback onCancel) {
    Helper::SetActive(popUpBox, false);
    ShowCanvas(true);
    Helper::SetActive(revivePopUp, true);
    isSubmitClicked = std::move(onSubmit);
    isCancelClicked = std::move(onCancel);
    isOpen = true;
}

void PopUp::FadePanel(float alpha) {
    if (!panel) return;
    // Only a target of exactly 1 restarts from transparent; a target such as 0.7 fades from the
    // current alpha.
    if (alpha == 1) SetAlpha(panel, 0);
    StartCoroutine(Actions::FadeTo(panel, alpha, kZoomTime));
}

void PopUp::ShowCanvas(bool shown) {
    if (canvas) canvas->gameObject()->SetActive(shown);
}

void PopUp::PlayButtonSound() {
    SoundManager::Play(&SoundManager::button);
}
