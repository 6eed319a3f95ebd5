// UIVideoOffer: a timed offer of a rewarded video: a fill runs down over 8 s, the skip button
// shows after 3.2 s, and the offer closes by itself when the fill is empty.
#pragma once

#include "platform/Core/Component.h"
#include "platform/Scene/EventList.h"

class Image;

class UIVideoOffer : public Component {
public:
    // The share of the offer left after one second of game time.
    static constexpr float kRunDownPerSecond = 0.125f;
    // The skip button shows once the share left falls below this.
    static constexpr float kSkipBelow = 0.6f;

    // The share of the offer left, 1 when it starts.
    float deltaTime = 1;
    Ref<Image> fillImage;
    Ref<GameObject> skipButton;
    EventList onVideoStarted;
    EventList onVideoFinished;
    EventList onVideoNotFinished;
    EventList onClosed;
    bool isRunning = true;

    // Stops the offer and asks for a rewarded video; a watched one raises onVideoFinished, one
    // that brings no reward onVideoNotFinished.
    void Click();
    // Stops the offer and raises onClosed.
    void Close();

protected:
    void OnEnable() override;
    void Update() override;
};
