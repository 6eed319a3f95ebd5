// MeterView: the coin meter of the game-over screen. A needle swings over a row of segments, each
// under a parent named by its multiplier; the meter shows the multiplier under the needle and the
// coins it would give, and its button stops the needle and offers a rewarded video that
// multiplies the pending coins before they fly.
#pragma once

#include <string>

#include "platform/Core/Component.h"
#include "platform/Core/Routine.h"

class Animation;
class GraphicRaycaster;
class RectTransform;
class Text;

// The multiplier is the whole number (1 or more) that names the parent of the topmost element of
// graphicRaycaster under the needle's point; any other name, or no element ever found, reads as
// x1 (logged once per meter). Products saturate at the 32-bit limit.
class MeterView : public Component {
public:
    // The needle's point, tested every frame.
    Ref<RectTransform> referer;
    Ref<GraphicRaycaster> graphicRaycaster;
    Ref<Text> buttonText;          // "GET X" and the multiplier
    Ref<Text> buttonTextMultiple;  // the pending coins times the multiplier
    Ref<Text> buttonTextCoin;      // the pending coins
    Ref<Animation> anim;           // the needle's swing
    // The name of the parent of the last element found under the needle.
    std::string number;
    // Set by the button; while set the meter neither reads nor answers its button.
    bool stopped = false;

    // The meter's button: stops the needle, then the video (or the no-ads box when none is
    // ready); a rewarded video starts IE_GET.
    void WatchVideoToGetCoin();
    // After 0.1 s: the coin sound, the pending coins multiplied, and the collect started.
    Routine IE_GET();
    // The multiplier `number` stands for.
    int Multiplier() const;

protected:
    void OnEnable() override;
    void Update() override;

private:
    mutable bool loggedBadNumber_ = false;
};
