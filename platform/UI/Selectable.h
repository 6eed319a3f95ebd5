// Selectable controls: the interactable base, Button (a click runs onClick) and Toggle.
#pragma once

#include "platform/Core/Component.h"
#include "platform/Scene/EventList.h"
#include "platform/UI/EventSystem.h"

class Graphic;

// A control that the pointer can press. Not interactable while `interactable` is off, while a
// canvas group over it has interactable off, or while it is not active and enabled.
class Selectable : public Component, public IPointerDownHandler, public IPointerUpHandler {
public:
    bool interactable = true;
    // The graphic that shows the control's state; the renderer may tint it.
    Ref<Graphic> targetGraphic;

    bool IsInteractable() const;
    // Held down by the primary pointer and interactable.
    bool isPressed() const { return pressed_ && IsInteractable(); }

    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;

private:
    bool pressed_ = false;
};

// Runs onClick on a primary click (press and release on it) while interactable.
class Button : public Selectable, public IPointerClickHandler {
public:
    EventList onClick;
    void OnPointerClick(PointerEventData& e) override;
};

// Flips isOn on a click while interactable, shows `graphic` only while on, and runs
// onValueChanged after each change.
class Toggle : public Selectable, public IPointerClickHandler {
public:
    bool isOn = true;
    Ref<Graphic> graphic;
    EventList onValueChanged;

    void SetIsOn(bool value);
    void OnPointerClick(PointerEventData& e) override;

protected:
    void Start() override;
};
