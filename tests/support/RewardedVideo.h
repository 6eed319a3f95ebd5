// Plays the ad stand-in's rewarded video out as a player does: the countdown runs to its reward,
// then the player taps the video's close button (outside batch mode it waits for that tap).
#pragma once

#include <functional>

#include "platform/Core/Transform.h"
#include "platform/Services/DesktopAdMediation.h"
#include "support/ScreenTap.h"

namespace test_support {

// Steps until the video on screen has rewarded, then closes it and steps until it is gone, at
// most `frames` frames each; whether a video rewarded and went.
inline bool WatchRewardedVideo(const std::function<void(int)>& step, int frames = 600) {
    auto& sdk = dynamic_cast<DesktopAdMediation&>(AdMediation::Current());
    for (int i = 0; i < frames && !sdk.rewardGranted(); ++i) step(1);
    if (!sdk.rewardGranted()) return false;
    Tap(sdk.fullscreenView()->transform()->Find("Close")->gameObject(), step);
    for (int i = 0; i < frames && sdk.fullscreenView(); ++i) step(1);
    return sdk.fullscreenView() == nullptr;
}

}  // namespace test_support
