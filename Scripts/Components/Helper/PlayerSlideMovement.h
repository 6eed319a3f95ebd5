// PlayerSlideMovement: a placeholder scenes may carry; it does nothing.
#pragma once

#include "platform/Core/Component.h"

class PlayerSlideMovement : public Component {};
