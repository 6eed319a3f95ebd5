// RagdollCloner: a placeholder scenes may carry; it does nothing (there is no edit mode here for it
// to run in).
#pragma once

#include "platform/Core/Component.h"

class RagdollCloner : public Component {};
