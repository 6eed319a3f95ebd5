// ChallengeUIView: the challenge screen: its cards, the hearts with their refill countdown, the
// hearts pop-up with one heart for a rewarded video, and the badge for a challenge not looked at.
#pragma once

#include <optional>
#include <utility>
#include <vector>

#include "platform/Core/Component.h"

class ChallengeItemView;
class Text;

// A card counts as seen once the screen is enabled while the card is reachable (the number of
// normal levels won plus 1 at least its minLevelRequirment); the badge shows while some
// reachable card has never been seen. The screen follows the hearts event only while enabled.
class ChallengeUIView : public Component {
public:
    // Time to the next heart, on the screen and in the hearts pop-up.
    Ref<Text> timer;
    Ref<Text> popUptimer;
    // The pop-up's words over its timer, while a heart is on its way; with the hearts full they
    // read as a state of their own and the timer's "MAX" is not shown under them.
    Ref<Text> popUpTimerCaption;
    // The heart count, on the screen and in the hearts pop-up.
    Ref<Text> totalHearts;
    Ref<Text> popUptotalHearts;
    Ref<GameObject> heartsPopUp;
    // The badge; it may lie outside the screen (it is refreshed while the screen is closed).
    Ref<GameObject> notification;
    // The cards, in screen order; the card at position i has index i.
    std::vector<Ref<ChallengeItemView>> challengeItemViews;

    // Both heart counts show the stored hearts; the hearts event calls it.
    void OnHeartsUpdate();
    // Marks every reachable card seen, then hides the badge.
    void SeenNotification();
    // Shows the badge when a reachable card has never been seen; hides it otherwise. The level
    // controller calls it at every level start.
    void CheckToShowNotification();
    void Close();
    void ShowHeartsPopUp();
    void CloseHeartsPopUp();
    // A rewarded video; its reward adds one heart, says so and closes the pop-up.
    void GetOneHeart();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    // What the timer labels were last written from (none since the screen opened: nullopt).
    std::optional<std::pair<int, bool>> shownTimer_;
};
