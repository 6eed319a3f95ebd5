// AnimationEvents: a placeholder component that scenes may place; it does nothing.
#pragma once

#include "platform/Core/Component.h"

class AnimationEvents : public Component {};
