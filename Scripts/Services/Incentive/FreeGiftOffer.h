// FreeGiftOffer: keeps a free-gift button honest: while the gift waits (6 hours after the last
// one taken) the button is dimmed, takes no press and shows the time left; once the gift is due
// it is bright and pressable again.
#pragma once

#include <string>

#include "platform/Core/Clock.h"
#include "platform/Core/Component.h"

class CanvasGroup;
class Text;

class FreeGiftOffer : public Component {
public:
    // Alpha of the button while the gift waits.
    static constexpr float kWaitingAlpha = 0.5f;

    // Scene wiring; each may be missing. `group` is dimmed and made not interactable while the
    // gift waits; `readyLabel` shows only while it is due, `timer` only while it waits, with
    // `timeLeftText` reading the time left.
    Ref<CanvasGroup> group;
    Ref<GameObject> readyLabel;
    Ref<GameObject> timer;
    Ref<Text> timeLeftText;

    // "5:59:12": hours, then minutes and seconds in two digits, rounded up to the next whole
    // second so it never reads 0:00:00 while the gift still waits.
    static std::string FormatTimeLeft(TimeSpan left);

protected:
    void OnEnable() override;
    void Update() override;

private:
    void Refresh();
};
