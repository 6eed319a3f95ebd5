// IncentivePopUp: the reward dialog, with the question dialog's dimmer and zoom and two boxes:
// the reward box (title, text, one button) and the coin box. The C key opens the coin box.
#pragma once

#include <functional>
#include <string>

#include "platform/Core/Component.h"
#include "platform/Core/Routine.h"
#include "platform/Core/RunState.h"

class Canvas;
class Image;
class Text;

// The same states as PopUp (Opening kZoomTime, Closing twice that); as there, nothing closes it
// again while a close runs, so each callback runs at most once per opening. Every open hands the
// canvas the main camera (Canvas::worldCamera); the canvas is a screen overlay, so that is a record
// only and does not change how or where the dialog is drawn. Put the component on an object
// that stays active, with the canvas below it.
class IncentivePopUp : public Component {
public:
    using Callback = std::function<void(bool)>;

    static constexpr float kZoomTime = 0.2f;
    static constexpr float kDimAlpha = 0.7f;
    static constexpr float kOvershoot = 1.1f;

    // The first live dialog.
    static inline StaticInstance<IncentivePopUp, InstanceClaim::FirstLiveWins> Instance;

    // Scene wiring.
    Ref<Canvas> canvas;
    Ref<Image> panel;              // the dimmer; only its alpha is driven
    Ref<GameObject> popUpBox;      // the reward box
    Ref<GameObject> coinPopUpBox;  // the coin box
    Ref<Text> buttonTextValue;     // the reward box's button label
    Ref<GameObject> characterHolder;
    Ref<GameObject> watchAd;  // nothing reads it
    Ref<Text> detailsText;
    Ref<Text> titleText;
    Ref<GameObject>
        showedCharacter;        // destroyed after every close when set; the game never sets it
    Ref<Image> characterImage;  // nothing reads it

    bool isOpen = false;
    bool cancelAnimation = false;  // nothing sets it
    // From the last Open of the reward box; may be empty.
    Callback isSubmitClicked;

    // Opens the reward box. An empty button label keeps the previous one;
    // isToActiveCharacterHolder is not read.
    void Open(const std::string& title, const std::string& details,
              const std::string& buttonTextValue, bool isToActiveCharacterHolder,
              Callback isButtonClicked);
    // Opens the coin box; texts and the stored callback stay as the last Open left them.
    void OpenCoinPopUp();
    // Closes the reward box, then calls isClicked with true when it is given.
    void Close(Callback isClicked);
    // The reward box's button: closes it with the stored callback.
    void ButtonAction();
    // The closing animation on the chosen box, then the canvas hidden and isClicked called (the
    // Back chain starts it on the reward box).
    Routine StartToClose(Callback isClicked, bool isCoinPopUp);
    // The close buttons: closes the given box with the stored callback.
    void Cancel(bool isCoinPopUp);
    // Shows the character holder and hides the text.
    void ActiveCharacterHolder();
    void OpenWithoutAnimation();
    bool IsOpen() const { return isOpen; }
    void FadePanel(float alpha);

    Routine StartToOpen(bool isCoinPopUp);

protected:
    void Awake() override;
    // Deactivation ends the routines, a running close among them.
    void OnDisable() override { closing_ = false; }
    void Update() override;

private:
    void ShowCanvas(bool shown);
    void GiveCanvasTheMainCamera();

    // A close is under way (from its start until just before its callback).
    bool closing_ = false;
};
