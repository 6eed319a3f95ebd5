// RateService: the rate-us prompt: a canvas with a full-screen dimming panel and a box with a
// Rate and a Close button. It answers whether the prompt is due, shows and hides it (a fade of
// the panel, a zoom of the box), records that the player has rated and opens the store page.
//
// Due rules (IsToShowDailyRating), in order: never once rated ("ALREADY_RATED" not 0); the level
// rule (the stored "Level" minus 1 equals afterNumOFLevelShowRateUs) before any stored time;
// then the daily rule on "DAILY_RATE_TIME" (a Timestamp text): none stored (or one that does not
// read as a moment) stores now and answers false; otherwise due once MAX_HOURS_TO_SHOW_DAILY_RATE
// hours have passed (seconds with `debug`), which without debug is about 29.6 years.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "platform/Core/Clock.h"
#include "platform/Core/Component.h"
#include "platform/Core/RunState.h"

class Canvas;
class Image;

class RateService : public Component {
public:
    // The live prompt: the first live one. Read by nothing.
    static inline StaticInstance<RateService, InstanceClaim::FirstLiveWins> Instance;

    // Scene values.
    Ref<Canvas> canvas;  // its object is shown while the prompt is up
    Ref<Image> panel;    // the dimmer, faded by its alpha
    Ref<GameObject> popUpBox;
    bool debug = false;  // count the daily interval in seconds
    int afterNumOFLevelShowRateUs = 0;

    // Set and read by nothing.
    std::function<void(bool)> isSubmitClicked;
    std::function<void(bool)> isCancelClicked;
    // Set when the opening zoom reaches its overshoot, cleared when closing ends.
    bool isOpen = false;
    // Set once the level rule made the prompt due; chooses the reason text; never cleared.
    bool isLevelRateShowing = false;

    static constexpr const char* DAILY_RATE_TIME = "DAILY_RATE_TIME";
    static constexpr int MAX_HOURS_TO_SHOW_DAILY_RATE = 259200;
    static constexpr const char* ALREADY_RATED = "ALREADY_RATED";
    // Calls of IsToShowDailyRating since the application started.
    static inline int RATE_SHOW_COUNT = 0;

    bool IsToShowDailyRating();
    bool IsAlreadyRated() const;
    // Stores the Timestamp text of now under `key`.
    static void SaveCurrentTime(const std::string& key);
    // The moment of a Timestamp text; nothing when it does not read as one.
    std::optional<DateTime> GetTime(const std::string& timeString) const;
    // Stores now under "DAILY_RATE_TIME" and starts the opening.
    void ShowRatingPopUp();
    Routine Open();
    // The prompt's two buttons.
    void Rate();
    void Close();
    Routine IE_Close();
    void FadePanel(float alpha);
    // "ALREADY_RATED" := 1.
    static void SetFlagToRate();
    // Opens the store page (GetURL).
    static void RateAction();
    // The store-link prefix (setting "store.linkPrefix", "market://details?id=" on the phone)
    // followed by the application identifier.
    static std::string GetURL();
    // Does nothing.
    void RequestReview();

protected:
    void Awake() override;

private:
    std::string Reason() const;
};
