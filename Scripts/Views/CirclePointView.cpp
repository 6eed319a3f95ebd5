/*
 * Ties a pin to the slot it stands in and moves the slot highlight along with a drag. While a pin
 * passes over slots, CheckAvailablility shifts the highlight to the current one; when the pin is
 * dropped, one of the Assign forms records it as the slot's own, brings it to the slot's place and
 * has the player controller clear the markers.
 */
#include "Views/CirclePointView.h"

#include "Controller/Controller.h"
#include "Controller/PlayerController.h"
#include "Views/PinView.h"
#include "platform/Core/Transform.h"
#include "platform/Scene/TypeRegistry.h"
#include "platform/Tween/Tween.h"

namespace {
// A pin set into a slot stands on the board at this height and settles in over this time.
constexpr float kPinHeight = 0.0f;
constexpr float kSettleSeconds = 0.2f;

const RegisterComponent<CirclePointView> registration("CirclePointView", 0, [](auto& t) {
    t.Field("pinView", &CirclePointView::pinView);
    t.Field("tutorial", &CirclePointView::tutorial);
    t.Field("selected", &CirclePointView::selected);
    t.Field("effect", &CirclePointView::effect);
    t.Field("lastSelected", &CirclePointView::lastSelected);
});

}  // namespace

void CirclePointView::CheckAvailablility(PinView* pin) {
    if (PlayerController* player = Controller::Player()) player->DeselectAllCircle(this);
    if (selected) selected->SetActive(!pinView || pinView.TryGet() == pin);
}

void CirclePointView::Assign(PinView* pin, std::function<void()> onSet) {
    // Recorded before the tween starts, so the slot already counts as taken while the pin is on
    // its way.
    pinView = pin;
    const Vector3 at = transform()->position();
    Tween::Move(pin->gameObject(), {at.x, kPinHeight, at.z}, kSettleSeconds)
        .OnComplete(std::move(onSet));
    ClearMarkers();
}

void CirclePointView::Assign(PinView* pin) {
    pinView = pin;
    const Vector3 at = transform()->position();
    pin->transform()->SetPosition({at.x, kPinHeight, at.z});
    ClearMarkers();
}

void CirclePointView::ClearMarkers() {
    if (PlayerController* player = Controller::Player()) {
        // Passing nullptr names no slot as the current one, unlike the call in CheckAvailablility.
        player->DeselectAllCircle(nullptr);
        player->DeselectLastSelectedAllCircle();
    }
}
