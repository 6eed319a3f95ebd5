/*
 * Turns pointer events into control state. A primary press marks the control and selects it, and a
 * primary click makes Button run its listeners or Toggle flip, each after asking IsInteractable. A
 * Toggle's click goes through SetIsOn, which keeps the graphic and the listeners in step with
 * isOn. The registrations give the type registry the fields by name, with Selectable as the base
 * of the other two.
 */
#include "platform/UI/Selectable.h"

#include "platform/Scene/TypeRegistry.h"
#include "platform/UI/Canvas.h"
#include "platform/UI/Graphic.h"

static const RegisterComponent<Selectable> selectableRegistration("Selectable", 0, [](auto& t) {
    t.Field("interactable", &Selectable::interactable)
        .Field("targetGraphic", &Selectable::targetGraphic);
});
static const RegisterComponent<Button, Selectable> buttonRegistration("Button", 0, [](auto& t) {
    t.Field("onClick", &Button::onClick);
});
static const RegisterComponent<Toggle, Selectable> toggleRegistration("Toggle", 0, [](auto& t) {
    t.Field("isOn", &Toggle::isOn)
        .Field("graphic", &Toggle::graphic)
        .Field("onValueChanged", &Toggle::onValueChanged);
});

bool Selectable::IsInteractable() const {
    return interactable && isActiveAndEnabled() && CanvasGroup::AllowsInteraction(gameObject());
}

void Selectable::OnPointerDown(PointerEventData& e) {
    if (e.button != 0) return;
    // Recorded even while not interactable, because isPressed checks that itself: a control
    // enabled during a hold then reads as pressed.
    pressed_ = true;
    if (IsInteractable() && e.eventSystem) e.eventSystem->SetSelectedGameObject(gameObject());
}

void Selectable::OnPointerUp(PointerEventData& e) {
    if (e.button == 0) pressed_ = false;
}

void Button::OnPointerClick(PointerEventData& e) {
    if (e.button != 0 || !IsInteractable()) return;
    onClick.Invoke();
}

void Toggle::SetIsOn(bool value) {
    // Set before the equality check, so a call with the current value still brings the graphic in
    // line without running the listeners.
    if (graphic) graphic->setEnabled(value);
    if (value == isOn) return;
    // Stored before the listeners run, so they read the new value.
    isOn = value;
    onValueChanged.Invoke();
}

void Toggle::Start() {
    if (graphic) graphic->setEnabled(isOn);
}

void Toggle::OnPointerClick(PointerEventData& e) {
    if (e.button != 0 || !IsInteractable()) return;
    SetIsOn(!isOn);
}
