// StaticColliderView: a fixed post of a level; the tangle test reads only its world position.
#pragma once

#include "platform/Core/Component.h"

class StaticColliderView : public Component {};
