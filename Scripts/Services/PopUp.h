// PopUp: the question dialog: a dimmer, a box with a title, a text and up to two buttons whose
// labels and callbacks the caller gives; the box zooms in and out.
#pragma once

#include <functional>
#include <string>

#include "platform/Core/Component.h"
#include "platform/Core/Routine.h"
#include "platform/Core/RunState.h"

class Canvas;
class Image;
class Text;

// States: Closed (canvas hidden, isOpen false) → Opening (kZoomTime; isOpen still false) → Open
// → Closing (2 × kZoomTime; isOpen true until the end) → Closed. Nothing stops a running
// animation: an open started during another runs beside it. While a close runs, the buttons
// and a further Close (the Back chain's too) do nothing, so each callback runs at most once per
// opening.
// Put the component on an object that stays active (its animations are routines on it) with the
// canvas below it.
class PopUp : public Component {
public:
    using Callback = std::function<void(bool)>;

    // Seconds of game time of each fade and zoom step.
    static constexpr float kZoomTime = 0.2f;
    // Dimmer alpha while open; the box overshoots to kOvershoot before settling at 1.
    static constexpr float kDimAlpha = 0.7f;
    static constexpr float kOvershoot = 1.1f;

    // The first live dialog.
    static inline StaticInstance<PopUp, InstanceClaim::FirstLiveWins> Instance;

    // Scene wiring. The canvas's object is hidden while the dialog is closed; only the
    // dimmer's alpha is driven; popUpBox is the scaled question box.
    Ref<Canvas> canvas;
    Ref<Image> panel;
    Ref<GameObject> popUpBox;
    Ref<GameObject> revivePopUp;
    Ref<Image> reviveSliceImage;  // nothing reads it
    Ref<GameObject> submit;
    Ref<GameObject> cancel;
    Ref<Text> submitTextValue;
    Ref<Text> cancelTextValue;
    Ref<Text> titleTextValue;
    Ref<Text> detailsTextValue;

    bool isOpen = false;
    // From the last open: no animation, and the submit callback runs before the close.
    bool cancelAnimation = false;
    // From the last open; either may be empty.
    Callback isSubmitClicked;
    Callback isCancelClicked;

    // Shows the question box; a button shows only when its label is not empty.
    void Open(const std::string& title, const std::string& details,
              const std::string& submitTextValue, const std::string& cancelTextValue,
              bool cancelAnimation, Callback isSubmitClicked, Callback isCancelClicked);
    // Closes (at once when the revive box is shown, else animated) and then calls isClicked
    // with true when it is given.
    void Close(Callback isClicked);
    // The buttons' handlers: the button sound, then close with the stored callback; nothing
    // while a close runs.
    void Submit();
    void Cancel();
    // The final open state at once.
    void OpenWithoutAnimation();
    // Shows the revive box instead of the question box, at once, dimmer untouched.
    void OpenRevivePopUp(Callback isSubmitClicked, Callback isCancelClicked);
    bool IsOpen() const { return isOpen; }
    // Fades the dimmer to alpha in kZoomTime; from 0 when alpha is exactly 1.
    void FadePanel(float alpha);

    Routine StartToOpen();
    Routine StartToClose(Callback isClicked);

protected:
    void Awake() override;
    // Deactivation ends the routines, a running close among them.
    void OnDisable() override { closing_ = false; }

private:
    void ShowCanvas(bool shown);
    void PlayButtonSound();

    // A close is under way (from its start until just before its callback).
    bool closing_ = false;
};
