// CirclePointView: one circular slot of the main scene's slot sets; for now only its place.
#pragma once

#include "platform/Core/Component.h"

// The pin-dragging work gives it its pin, marker and effect.
class CirclePointView : public Component {};
