// GDPRService: an empty component of the services; it has no fields and does nothing.
#pragma once

#include "platform/Core/Component.h"

class GDPRService : public Component {};
