// RopeView: one rope of a level; for now only its place, which the level root collects.
#pragma once

#include "platform/Core/Component.h"

// The rope work gives it its pins, tangle test and untangling.
class RopeView : public Component {};
