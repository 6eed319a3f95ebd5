/*
 * Runs a video offer as a small state machine on two flags: isRunning for the run-down and
 * waitingForVideo_ for a tap held until a video is ready. OnEnable restarts both, Update moves the
 * fill and ends the offer, and Click either holds the tap or goes on to StartVideo. Each way out
 * clears both flags before it raises its event, so a listener finds the offer already stopped.
 */
#include "Views/UIViews/UIVideoOffer.h"

#include "Services/AdService/AdService.h"
#include "Services/SoundManager.h"
#include "platform/Core/Log.h"
#include "platform/Core/Time.h"
#include "platform/Scene/TypeRegistry.h"
#include "platform/UI/Graphic.h"

namespace {
const RegisterComponent<UIVideoOffer> registration("UIVideoOffer", 0, [](auto& t) {
    t.Field("fillImage", &UIVideoOffer::fillImage);
    t.Field("skipButton", &UIVideoOffer::skipButton);
    t.Field("onVideoStarted", &UIVideoOffer::onVideoStarted);
    t.Field("onVideoFinished", &UIVideoOffer::onVideoFinished);
    t.Field("onVideoNotFinished", &UIVideoOffer::onVideoNotFinished);
    t.Field("onClosed", &UIVideoOffer::onClosed);
    t.Method("Click", &UIVideoOffer::Click);
    t.Method("Close", &UIVideoOffer::Close);
});
}  // namespace

// Runs at each enabling, so an offer object shown again starts full, with no tap held over from
// last time.
void UIVideoOffer::OnEnable() {
    deltaTime = 1;
    isRunning = true;
    waitingForVideo_ = false;
    if (skipButton) skipButton->SetActive(false);
    if (fillImage) fillImage->fillAmount = deltaTime;
}

void UIVideoOffer::Update() {
    // Comes before the run-down: if a video becomes ready on the frame that would close the offer,
    // the held tap wins.
    if (waitingForVideo_ && AdService::Instance && AdService::Instance->IsVideoAvailable()) {
        StartVideo();
        return;
    }
    if (!isRunning) return;
    if (deltaTime > 0) {
        // The last step can take the share slightly below 0; onClosed follows on the next frame.
        deltaTime -= Time::deltaTime() * kRunDownPerSecond;
        if (deltaTime < kSkipBelow && skipButton) skipButton->SetActive(true);
        if (fillImage) fillImage->fillAmount = deltaTime;
    } else {
        isRunning = false;
        waitingForVideo_ = false;
        onClosed.Invoke();
    }
}

void UIVideoOffer::Click() {
    SoundManager::Play(&SoundManager::button);
    // The first video loads some seconds after start-up, and each one again after it is used: a
    // tap in between would ask for nothing and stop the offer for good.
    if (!AdService::Instance || !AdService::Instance->IsVideoAvailable()) {
        if (!waitingForVideo_) Debug::Log("Video offer: waiting for a rewarded video to load");
        waitingForVideo_ = true;
        return;
    }
    StartVideo();
}

// Needs a live AdService with a video available; both callers test this just before the call.
void UIVideoOffer::StartVideo() {
    isRunning = false;
    waitingForVideo_ = false;
    onVideoStarted.Invoke();
    // The answer may come after the offer is gone.
    Ref<UIVideoOffer> self(this);
    AdService::Instance->ShowVideoAd([self](bool rewarded) {
        UIVideoOffer* offer = self.TryGet();
        if (!offer) return;
        if (rewarded)
            offer->onVideoFinished.Invoke();
        else
            offer->onVideoNotFinished.Invoke();
    });
}

void UIVideoOffer::Close() {
    isRunning = false;
    waitingForVideo_ = false;
    onClosed.Invoke();
}
