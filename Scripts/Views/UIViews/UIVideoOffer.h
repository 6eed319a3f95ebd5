// UIVideoOffer: a timed offer of a rewarded video: a fill runs down over 8 s, the skip button
// shows after 3.2 s, and the offer closes by itself when the fill is empty. A tap before any
// video has loaded is held: the offer keeps running and plays the video once one is ready.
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
    // that fails to show onVideoNotFinished, one closed before its reward neither. With no video
    // ready yet the tap waits for one (the countdown goes on); an offer that runs out or is
    // closed meanwhile raises neither.
    void Click();
    // Stops the offer and raises onClosed.
    void Close();

protected:
    void OnEnable() override;
    void Update() override;

private:
    void StartVideo();

    // A tap waits for a video to load.
    bool waitingForVideo_ = false;
};
