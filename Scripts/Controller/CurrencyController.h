// CurrencyController: hearts and their refill; for now only its place in the main scene.
#pragma once

#include "platform/Core/Component.h"

// The economy work gives it its fields and operations.
class CurrencyController : public Component {};
