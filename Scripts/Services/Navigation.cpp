/*
 * Runs scene changes behind a fade panel and decides what the Back button does. LoadScene counts
 * an accepted request and either loads at once or starts a routine that covers the screen and then
 * loads. The sceneLoaded event, or a direct EndLoad, starts the opposite fade, which hides the
 * canvas and clears isLoading. That flag and changesBegun_ tie the two halves together, so an old
 * uncovering cannot end a newer change.
 */
#include "Services/Navigation.h"

#include "Components/Helper/Actions.h"
#include "Controller/Controller.h"
#include "Controller/GameController.h"
#include "Controller/UIController.h"
#include "Global/GlobalData.h"
#include "Services/IncentivePopUp.h"
#include "Services/PopUp.h"
#include "Services/UI/UI.h"
#include "platform/Core/Application.h"
#include "platform/Runtime/Engine.h"
#include "platform/Scene/TypeRegistry.h"
#include "platform/UI/Canvas.h"
#include "platform/UI/Graphic.h"

namespace {
const RegisterComponent<Navigation> registration("Navigation", 0, [](auto& t) {
    t.Field("canvas", &Navigation::canvas);
    t.Field("panel", &Navigation::panel);
    t.Field("loadingTime", &Navigation::loadingTime);
    t.Field("autoHideLoadingPanel", &Navigation::autoHideLoadingPanel);
    t.Method("FullFade", &Navigation::FullFade);
    t.Method("EndLoad", &Navigation::EndLoad);
});
}  // namespace

void Navigation::Awake() {
    Instance.Claim(this);
    SceneManager::sceneLoaded.Add(this, &Navigation::OnSceneLoaded);
}

void Navigation::OnDestroy() {
    // Pairs with the Add in Awake; the event is static and would otherwise keep a handler for a
    // destroyed component.
    SceneManager::sceneLoaded.Remove(this, &Navigation::OnSceneLoaded);
}

void Navigation::OnSceneLoaded(Scene /*scene*/, LoadSceneMode /*mode*/) {
    if (autoHideLoadingPanel) StartCoroutine(EndLoadingScene());
}

void Navigation::LoadScene(int level, bool isToAnimate, float delay) {
    if (isLoading) return;
    // Counted on both paths, so an end-of-load fade already running notices the new change when it
    // resumes.
    ++changesBegun_;
    if (!isToAnimate) {
        isLoading = true;
        SceneManager::LoadScene(level, LoadSceneMode::Single);
        return;
    }
    StartCoroutine(StartLoadingScene(level, delay));
}

Routine Navigation::StartLoadingScene(int level, float delay) {
    isLoading = true;
    // The alpha is reset before the canvas appears; a panel left opaque would otherwise cover the
    // screen at once instead of fading in.
    SetPanelAlpha(0);
    ShowCanvas(true);
    // A scene without a panel still changes, only without the cover.
    if (panel) co_await Actions::FadeTo(panel, 1, loadingTime);
    // The delay follows the fade: with loadingTime 0.6 and delay 1, the load is requested after
    // about 1.6 seconds.
    co_await WaitForSeconds(delay);
    SceneManager::LoadScene(level, LoadSceneMode::Single);
}

Routine Navigation::EndLoadingScene() {
    // Snapshot taken before the fade suspends. If it is 3 and LoadScene is accepted during the
    // fade, the counter becomes 4 and this routine leaves the canvas and isLoading alone.
    const int changesBefore = changesBegun_;
    if (panel) co_await Actions::FadeTo(panel, 0, loadingTime);
    // A change accepted meanwhile is still on its way: its cover stays and it stays loading.
    if (changesBegun_ != changesBefore) co_return;
    ShowCanvas(false);
    isLoading = false;
}

void Navigation::Back() {
    if (PopUp::Instance && PopUp::Instance->isOpen) {
        if (GameController* game = Controller::Game(); game && GlobalData::isInPause)
            game->DoRevive();
        // The null callback means Back runs neither stored answer. While the dialog is closing
        // isOpen is still true, so the press ends here and Close ignores it.
        PopUp::Instance->Close(nullptr);
        return;
    }
    if (IncentivePopUp::Instance && IncentivePopUp::Instance->isOpen) {
        IncentivePopUp* dialog = IncentivePopUp::Instance.get();
        // Started on the dialog, so the routine belongs to that component and not to this one.
        dialog->StartCoroutine(dialog->StartToClose([](bool) {}, false));
        return;
    }
    if (UI::Instance && UI::Instance->currentActivePage && UI::Instance->purchasePrefab &&
        UI::Instance->currentActivePage->activeInHierarchy() &&
        UI::Instance->currentActivePage->name() == UI::Instance->purchasePrefab->name()) {
        // Over the game-over screen the shop only closes: that screen still holds the level's
        // coins, its revive and skip, and the level kind it clears when it goes on.
        if (UIController* ui = Controller::Ui();
            ui && ui->gameOver && ui->gameOver->activeInHierarchy()) {
            UI::Instance->currentActivePage->SetActive(false);
            return;
        }
        // Goes through LoadScene, so the press is dropped while another change is loading.
        if (Instance) Instance->LoadScene(0, true, 0);
        return;
    }
    if (GlobalData::isInGamePlay) {
        if (GameController* game = Controller::Game()) game->DoPause();
        return;
    }
    if (PopUp::Instance)
        PopUp::Instance->Open(
            "", kExitQuestion, "YES", "NO", false, [](bool) { Application::Quit(); }, [](bool) {});
}

bool Navigation::IsLoading() {
    return Instance && Instance->isLoading;
}

void Navigation::FullFade() {
    SetPanelAlpha(1);
    ShowCanvas(true);
}

void Navigation::EndLoad() {
    StartCoroutine(EndLoadingScene());
}

int Navigation::GetCurrentSceneIndex() const {
    return SceneManager::GetActiveScene().buildIndex();
}

void Navigation::SetPanelAlpha(float alpha) {
    if (!panel) return;
    // The colour is copied and written back so that only alpha changes and the panel keeps its
    // tint.
    Color c = panel->color;
    c.a = alpha;
    panel->color = c;
}

void Navigation::ShowCanvas(bool shown) {
    if (canvas) canvas->gameObject()->SetActive(shown);
}
