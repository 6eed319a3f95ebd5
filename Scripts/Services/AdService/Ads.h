// Service::Ads: an empty component of the advertising folder. Its execution order, -100, puts it
// before every component without an order number wherever a scene places it.
#pragma once

#include "platform/Core/Component.h"

namespace Service {
class Ads : public Component {};
}  // namespace Service
