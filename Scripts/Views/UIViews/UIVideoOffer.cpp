/*
 * Runs a timed offer that ends in one of two ways: Click starts a video, while Close or the
 * run-out raises onClosed. isRunning gates Update, so clearing it stops the countdown, and
 * enabling the object again starts a full new offer.
 */
#include "Views/UIViews/UIVideoOffer.h"

#include "Services/AdService/AdService.h"
#include "Services/SoundManager.h"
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

void UIVideoOffer::OnEnable() {
    deltaTime = 1;
    isRunning = true;
    if (skipButton) skipButton->SetActive(false);
}

void UIVideoOffer::Update() {
    if (!isRunning) return;
    // The frame that brings the share to 0 or below still updates the fill; the next one closes
    // the offer.
    if (deltaTime > 0) {
        deltaTime -= Time::deltaTime() * kRunDownPerSecond;
        if (deltaTime < kSkipBelow && skipButton) skipButton->SetActive(true);
        if (fillImage) fillImage->fillAmount = deltaTime;
    } else {
        isRunning = false;
        onClosed.Invoke();
    }
}

void UIVideoOffer::Click() {
    // Cleared first, so the countdown cannot raise onClosed while the video plays.
    isRunning = false;
    onVideoStarted.Invoke();
    SoundManager::Play(&SoundManager::button);
    if (!AdService::Instance) return;
    // The answer may come after the offer is gone.
    Ref<UIVideoOffer> self(this);
    AdService::Instance->ShowVideoAd([self](bool rewarded) {
        UIVideoOffer* offer = self.TryGet();
        // The callback holds a Ref instead of a bare this, so an offer destroyed meanwhile is
        // noticed here and the answer dropped.
        if (!offer) return;
        if (rewarded)
            offer->onVideoFinished.Invoke();
        else
            offer->onVideoNotFinished.Invoke();
    });
}

void UIVideoOffer::Close() {
    isRunning = false;
    onClosed.Invoke();
}
