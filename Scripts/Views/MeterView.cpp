/*
 * Reads the multiplier under a swinging needle and applies it to the pending coins after a
 * rewarded video. Each frame Update raycasts at the needle and keeps the name of the hit segment's
 * parent in `number`, which Multiplier turns into a value for the labels. The button stops both
 * the swing and the reading, so `number` still holds the chosen segment when IE_GET multiplies the
 * level controller's coins and starts the collect.
 */
#include "Views/MeterView.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <limits>

#include "Components/SimplePopUp.h"
#include "Controller/Controller.h"
#include "Controller/LevelController.h"
#include "Controller/UIController.h"
#include "Global/Wait.h"
#include "Services/AdService/AdService.h"
#include "Services/SoundManager.h"
#include "platform/Core/Log.h"
#include "platform/Presentation/Animation.h"
#include "platform/Scene/TypeRegistry.h"
#include "platform/UI/EventSystem.h"
#include "platform/UI/Graphic.h"
#include "platform/UI/RectTransform.h"

namespace {
// What a segment whose parent is not named by a whole number multiplies by.
constexpr int kFallbackMultiplier = 1;

const RegisterComponent<MeterView> registration("MeterView", 0, [](auto& t) {
    t.Field("referer", &MeterView::referer);
    t.Field("graphicRaycaster", &MeterView::graphicRaycaster);
    t.Field("buttonText", &MeterView::buttonText);
    t.Field("buttonTextMultiple", &MeterView::buttonTextMultiple);
    t.Field("buttonTextCoin", &MeterView::buttonTextCoin);
    t.Field("anim", &MeterView::anim);
    t.Method("WatchVideoToGetCoin", &MeterView::WatchVideoToGetCoin);
});

int Pending() {
    LevelController* level = Controller::Level();
    return level ? level->currentCoinGet : 0;
}

int Times(int coins, int multiplier) {
    // Multiplied in 64 bits and then clamped: 2,000,000,000 coins times 2 gives 2,147,483,647
    // instead of overflowing.
    const int64_t product = static_cast<int64_t>(coins) * multiplier;
    return static_cast<int>(std::clamp<int64_t>(product, std::numeric_limits<int>::min(),
                                                std::numeric_limits<int>::max()));
}

}  // namespace

int MeterView::Multiplier() const {
    int value = 0;
    const char* end = number.data() + number.size();
    auto [at, error] = std::from_chars(number.data(), end, value);
    // The whole name has to be used up: "3" gives 3, while "3x", "0", "-2", an empty name or a
    // number too large for an int all take the fallback.
    if (error == std::errc() && at == end && value >= 1) return value;
    if (!loggedBadNumber_) {
        loggedBadNumber_ = true;
        Debug::LogWarning("Meter: segment '" + number + "' is not a whole number; reading x" +
                          std::to_string(kFallbackMultiplier));
    }
    return kFallbackMultiplier;
}

void MeterView::OnEnable() {
    // Written once per enabling, while the product label is worked out again as the needle is
    // read.
    if (buttonTextCoin) buttonTextCoin->text = std::to_string(Pending());
}

void MeterView::Update() {
    if (stopped || !referer || !graphicRaycaster) return;
    referer->SyncChain();
    const Vector3 point = referer->position();
    const std::vector<RaycastResult> hits = graphicRaycaster->Raycast(Vector2(point.x, point.y));
    // With nothing under the needle, as in a gap between segments, the last name and the labels
    // stay as they were.
    if (hits.empty() || !hits.front().gameObject) return;
    Transform* parent = hits.front().gameObject->transform()->parent();
    number = parent ? parent->gameObject()->name() : std::string();
    const int multiplier = Multiplier();
    if (buttonText) buttonText->text = "GET X" + std::to_string(multiplier);
    if (buttonTextMultiple) buttonTextMultiple->text = std::to_string(Times(Pending(), multiplier));
}

void MeterView::WatchVideoToGetCoin() {
    if (stopped) return;
    if (anim) anim->Stop();
    // Set before the video is requested, so a second press meanwhile returns at the top and Update
    // no longer replaces `number`.
    stopped = true;
    AdService* ads = AdService::Instance.TryGet();
    if (!ads || !ads->IsVideoAvailable()) {
        UIController* ui = Controller::Ui();
        if (ui && ui->noAdsPopUp) ui->noAdsPopUp->gameObject()->SetActive(true);
        return;
    }
    Ref<MeterView> self(this);
    ads->ShowVideoAd([self](bool rewarded) {
        // The meter may be destroyed while the video plays; in that case, or without a reward, the
        // coins stay as they are.
        MeterView* meter = self.TryGet();
        if (!meter || !rewarded) return;
        Debug::Log("Ads: IE_GET");
        meter->StartCoroutine(meter->IE_GET());
    });
}

Routine MeterView::IE_GET() {
    co_await Wait::pointOne;
    if (SoundManager* sounds = SoundManager::Instance.TryGet())
        sounds->PlaySound(sounds->coinCollected);
    UIController* ui = Controller::Ui();
    if (ui) ui->receivedCoinLocation = ReceivedCoinLocation::GameOver;
    // The product is stored before the collect starts, so the coins fly with the multiplied
    // amount: 50 pending with `number` "3" become 150.
    if (LevelController* level = Controller::Level())
        level->currentCoinGet = Times(level->currentCoinGet, Multiplier());
    if (ui) ui->StartCollect();
}
