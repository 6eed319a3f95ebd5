// UIController: the main scene's screen references, the swap from the in-play HUD to the
// game-over screen, and the hand-over of a collect's coins to the balance.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/Core/Component.h"
#include "platform/Math/Vector3.h"
#include "platform/Scene/Serialization.h"

class Animation;
class Canvas;
class GraphicRaycaster;
class ParticleSystem;
class PlayerView;
class SimplePopUp;
class Text;

// Where the running coin collect was started, and so what the coins-received handler does after
// granting the pending coins: GameOver goes on to the next scene, DailyOffer empties the pending
// amount, Contest sets it to 25.
enum class ReceivedCoinLocation : int32_t { GameOver = 0, DailyOffer = 1, Contest = 2 };

template <>
struct EnumNames<ReceivedCoinLocation> {
    static constexpr bool defined = true;
    static std::vector<std::pair<std::string, int>> names() {
        return {{"GameOver", 0}, {"DailyOffer", 1}, {"Contest", 2}};
    }
};

// Reached through Controller::self->uiController. Fields marked "read by nothing" only carry scene
// references. The pending coin amount is the level controller's currentCoinGet.
//
// A collect started by code (StartCollect: the game-over screen's collect, the meter's video)
// flies the coins and grants them in OnReceivedCoins when the effect completes. Should the
// player leave for the next scene while its coins are still in flight, GrantCollectInFlight
// grants them first, once; the completion that may still come before the reload then grants
// nothing more.
class UIController : public Component {
public:
    static constexpr int kContestPendingCoins = 25;

    // The menu panel; hidden when play starts (GameController::DoPlay).
    Ref<GameObject> menu;
    // The in-play HUD and the game-over screen that ShowGameOver swaps.
    Ref<GameObject> gamePlay;
    Ref<GameObject> gameOver;
    // Pin input stops while either of these two is shown.
    Ref<GameObject> shop;
    Ref<GameObject> bossLevelOffer;
    Ref<Text> levelCompleteFailText;  // read by nothing
    // The HUD's coin icon, and a point put on it at start-up.
    Ref<Transform> coinPoint;
    Ref<Transform> coinWorldPoint;
    Ref<GameObject> bossKillTutorial;  // read by nothing
    // The win effect played before the won game-over screen (its first particle system).
    Ref<GameObject> winParticle;
    Ref<GameObject> tutorial;         // read by nothing
    Ref<GameObject> bossLevelUI;      // read by nothing
    Ref<GameObject> countDownView;    // read by nothing
    Ref<GameObject> healthbarPrefab;  // read by nothing
    // The challenge screen, carrying ChallengeUIView.
    Ref<GameObject> challengeUI;
    Ref<Canvas> canvas;  // read by nothing
    // The flying-coin effect (Quorvane::CoinEffect); activating it starts a collect.
    Ref<GameObject> coinGetEffect;
    ReceivedCoinLocation receivedCoinLocation = ReceivedCoinLocation::GameOver;
    Ref<GraphicRaycaster> uiButtonsRaycaster;  // read by nothing
    Ref<Transform> crosshair;
    Ref<GameObject> carInfoPrefab;    // read by nothing
    Ref<GameObject> powerUpPopUp;     // read by nothing
    Ref<ParticleSystem> speedEffect;  // read by nothing
    Ref<Text> lapText;                // read by nothing
    Ref<Animation> gotHit;            // read by nothing
    // The message boxes: shown when the coin meter's video is not ready, and the title-and-message
    // box of the challenge cards and the hearts.
    Ref<SimplePopUp> noAdsPopUp;
    Ref<SimplePopUp> simplePopUp;
    Ref<Text> orbText;
    int currentOrb = 0;
    Ref<GameObject> emojiPrefab;  // read by nothing

    // Hides the in-play HUD, then shows the game-over screen.
    void ShowGameOver();
    // The coins-received handler bound to the coin effect's completion. With P the pending
    // amount: GameOver grants P (unless GrantCollectInFlight already did) and goes on through
    // the game-over screen's GoToNextScene; DailyOffer grants P and sets the pending amount to 0;
    // Contest grants P and sets it to 25; any other value does nothing.
    void OnReceivedCoins();
    // Shows the in-play HUD; nothing else.
    void HideMenu();
    // True when the UI event system has a selected object on layer 12.
    bool isPointerOverButtons() const;
    // currentOrb += value, shown in orbText.
    void UpdateOrb(int value);
    // Does nothing.
    void ShowCrosshair(PlayerView* playerView, Vector3 position);
    void HideCrosshair();

    // Starts a collect from the game-over screen: the location becomes GameOver and the coin
    // effect is activated (activating a running effect changes nothing).
    void StartCollect();
    // When a collect's coins are in flight and not yet granted: grants the pending amount now.
    void GrantCollectInFlight();
    // A collect's coins have arrived: grants the pending amount unless GrantCollectInFlight
    // already did, and ends the collect.
    void CompleteCollect();
    // Leaving the game over by another way than the game-over screen (the boss offer's PLAY):
    // grants the pending amount unless a collect of this game over already granted it; a collect
    // still in flight counts as granted here.
    void GrantPendingCoins();

protected:
    void Start() override;

private:
    enum class Collect { None, InFlight, Granted };
    Collect collect_ = Collect::None;
    // The pending amount has been granted in this load (by a collect or by GrantPendingCoins).
    bool pendingGranted_ = false;
    void GivePending();
};
