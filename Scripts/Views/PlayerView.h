// PlayerView: an empty component with its place in the call order.
#pragma once

#include "platform/Core/Component.h"

class PlayerView : public Component {};
