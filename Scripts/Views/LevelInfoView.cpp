/*
 * Fills the level label and colours the progress dots once at start, from the index the level
 * controller reports, or from 0 when there is no controller.
 */
#include "Views/LevelInfoView.h"

#include "Controller/Controller.h"
#include "Controller/LevelController.h"
#include "Services/Helper.h"
#include "platform/Scene/TypeRegistry.h"
#include "platform/UI/Graphic.h"

namespace {
const RegisterComponent<LevelInfoView> registration("LevelInfoView", 0, [](auto& t) {
    t.Field("currentLevelImage", &LevelInfoView::currentLevelImage);
    t.Field("nextLevelImage", &LevelInfoView::nextLevelImage);
    t.Field("dots", &LevelInfoView::dots);
    t.Field("completedColor", &LevelInfoView::completedColor);
    t.Field("uncompltedColor", &LevelInfoView::uncompltedColor);
    t.Field("levelText", &LevelInfoView::levelText);
});
}  // namespace

void LevelInfoView::Start() {
    const int level = Controller::self && Controller::self->levelController
                          ? Controller::self->levelController->GetCurrentLevelIndex()
                          : 0;
    if (levelText) levelText->text = "LEVEL " + Helper::CountFromOne(level);
    const int k = level % kGroupSize;
    // With level 7, k is 2, so dots 0, 1 and 2 are coloured under "LEVEL 8". The size test ends
    // the loop early when the scene has fewer dots, and empty entries are skipped.
    for (int i = 0; i <= k && i < static_cast<int>(dots.size()); ++i)
        if (dots[static_cast<size_t>(i)]) dots[static_cast<size_t>(i)]->color = completedColor;
}
