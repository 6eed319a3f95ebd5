// GameplayController: an empty component of the main scene that the hub refers to.
#pragma once

#include "platform/Core/Component.h"

class GameplayController : public Component {};
