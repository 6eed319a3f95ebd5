// GiftPanel: the step both gift panels share: the score keeper's gem counter.
#pragma once

#include "platform/Core/Component.h"

namespace gift_panel {
// Shows or hides the score keeper's `rubyParent`; nothing when either is missing.
void ShowGems(bool shown);
}  // namespace gift_panel
