/*
 * Keeps one page on the canvas and replaces it in a coroutine: fade the loading panel in, ask the
 * old page to go, build the new page from its template, then fade the panel out. The page's answer
 * and the time limit race, and both end in the same callback, whose shared flag lets the switch
 * complete once. Since an answer can come long after the request, the callbacks hold Refs and
 * check them before use. isLoading covers the time from the fade-in to the build and turns other
 * switches away.
 */
#include "Services/UI/UI.h"

#include <memory>
#include <utility>

#include "Components/Helper/Actions.h"
#include "Services/UI/UIPage.h"
#include "platform/Core/SceneObjects.h"
#include "platform/Core/Time.h"
#include "platform/Scene/Instantiate.h"
#include "platform/Scene/TypeRegistry.h"
#include "platform/UI/Canvas.h"
#include "platform/UI/Graphic.h"
#include "platform/UI/RectTransform.h"

namespace {
const RegisterComponent<UI> registration("UI", 0, [](auto& t) {
    t.Field("UICanvas", &UI::UICanvas);
    t.Field("iLoadingPanel", &UI::iLoadingPanel);
    t.Field("menuPrefab", &UI::menuPrefab);
    t.Field("gamePlayPrefab", &UI::gamePlayPrefab);
    t.Field("gameOverPrefab", &UI::gameOverPrefab);
    t.Field("purchasePrefab", &UI::purchasePrefab);
    t.Field("pages", &UI::pages);
    t.Field("previousActivePage", &UI::previousActivePage);
    t.Field("currentActivePage", &UI::currentActivePage);
});
}  // namespace

void UI::Awake() {
    Instance.Claim(this);
}

void UI::Start() {
    // A page placed by the scene did not come through MakePage, so it gets its messenger here;
    // without one its components would not receive OnUIEnable.
    if (currentActivePage && !currentActivePage->GetComponent<UIPage>())
        currentActivePage->AddComponent<UIPage>();
}

void UI::Show(Ref<GameObject> UIPagePrefab, bool isToDestroy, bool isToShowLoadingPanel) {
    if (isLoading) return;
    StartCoroutine(ShowingUI(std::move(UIPagePrefab), isToDestroy, isToShowLoadingPanel));
}

Routine UI::ShowingUI(Ref<GameObject> UIPagePrefab, bool isToDestroy, bool isToShowLoadingPanel) {
    isLoading = true;
    if (isToShowLoadingPanel && iLoadingPanel) {
        iLoadingPanel->gameObject()->SetActive(true);
        // Awaited, so the old page is asked to go only once the panel has faded in.
        co_await StartCoroutine(FadeTo(iLoadingPanel, 1, kPanelFadeTime));
    }
    auto switched = std::make_shared<bool>(false);
    // A page may answer later, when this manager may be gone with its scene.
    auto finish = [self = Ref<UI>(this), switched, UIPagePrefab](bool) {
        UI* manager = self.TryGet();
        if (!manager || *switched) return;  // a page with two answering components answers twice
        *switched = true;
        if (UIPagePrefab) manager->MakePage(*UIPagePrefab);
        manager->isLoading = false;
        manager->StartCoroutine(manager->HideLoadingPanel());
    };
    Ref<GameObject> leaving = currentActivePage;
    // HideCurrentPage does not call back when there is no page, so this case must finish the
    // switch itself.
    if (!leaving) {
        finish(true);
        co_return;
    }
    HideCurrentPage(isToDestroy, finish);
    // The page may have answered inside the call above.
    if (*switched) co_return;
    // A page that never answers must not hold every later switch up.
    float waited = 0;
    // At 0.05 s a frame this gives up after about 40 frames.
    while (!*switched && waited < kPageAnswerTimeout) {
        co_await NextFrame;
        waited += Time::deltaTime();
    }
    if (*switched) co_return;
    if (leaving) {
        if (isToDestroy)
            Destroy(leaving.get());
        else
            leaving->SetActive(false);
    }
    // Sets the flag, so a late answer from the old page does not build a second page.
    finish(true);
}

void UI::MakePage(const GameObject& UIPagePrefab) {
    Transform* parent = UICanvas ? UICanvas->transform() : transform();
    GameObject* page = Instantiate(&UIPagePrefab, parent);
    if (!page) return;
    Transform* t = page->transform();
    t->localScale = UIPagePrefab.transform()->localScale;
    t->localRotation = UIPagePrefab.transform()->localRotation;
    t->localPosition = Vector3(0, 0, 0);
    // Zero offsets put the page's edges on its anchors, so a template with stretched anchors fills
    // the parent.
    if (auto* rect = dynamic_cast<RectTransform*>(t)) {
        rect->SetOffsetMin({0, 0});
        rect->SetOffsetMax({0, 0});
    }
    if (!page->GetComponent<UIPage>()) page->AddComponent<UIPage>();
    // HideCurrentPage looks templates up by name, so the copy must carry exactly the template's
    // name.
    page->setName(UIPagePrefab.name());
    currentActivePage = page;
}

Routine UI::HideLoadingPanel() {
    if (!iLoadingPanel) co_return;
    co_await StartCoroutine(FadeTo(iLoadingPanel, 0, kPanelFadeTime));
    if (iLoadingPanel) iLoadingPanel->gameObject()->SetActive(false);
}

void UI::HideCurrentPage(bool isToDestroy, Callback isHidden) {
    if (!currentActivePage) return;
    // Without a match previousActivePage keeps its old value.
    for (const Ref<GameObject>& page : pages) {
        if (page && page->name() == currentActivePage->name()) {
            previousActivePage = page;
            break;
        }
    }
    Ref<GameObject> page = currentActivePage;
    UIPage* messenger = page->GetComponent<UIPage>();
    if (!messenger) messenger = page->AddComponent<UIPage>();
    // The callback holds its own page: by a second or late answer currentActivePage may be the new
    // page, which must not be destroyed.
    messenger->Hide([page, isToDestroy, isHidden](bool) {
        if (isToDestroy && page) Destroy(page.get());
        if (isHidden) isHidden(true);
    });
}

// With no current page isFinished is not called.
void UI::Hide(Callback isFinished, bool isToDestroy) {
    if (!currentActivePage) return;
    UIPage* messenger = currentActivePage->GetComponent<UIPage>();
    if (!messenger) messenger = currentActivePage->AddComponent<UIPage>();
    // As in a switch: the answer may come after this manager has gone, or come twice.
    auto answered = std::make_shared<bool>(false);
    messenger->Hide([self = Ref<UI>(this), answered, isFinished, isToDestroy](bool) {
        UI* manager = self.TryGet();
        if (!manager || *answered) return;
        *answered = true;
        manager->HideCurrentPage(isToDestroy, nullptr);
        if (isFinished) isFinished(true);
    });
}

Routine UI::FadeTo(Ref<Image> image, float aValue, float duration) {
    if (!image) co_return;
    const Color start = image->color;
    Color target = start;
    target.a = aValue;
    float t = 0;
    while (t < 1) {
        // With a duration of 0.2 s and frames of 0.05 s, t runs 0.25, 0.5, 0.75, 1, so the fourth
        // step lands on the target.
        t += Time::deltaTime() / duration;
        // Checked at each step because the image may be destroyed between frames.
        if (!image) co_return;
        image->color = Color::Lerp(start, target, t);
        co_await NextFrame;
    }
}

Routine UI::MoveTo(Ref<Transform> trans, Vector3 position, float duration) {
    return Actions::Move(std::move(trans), position, duration);
}
