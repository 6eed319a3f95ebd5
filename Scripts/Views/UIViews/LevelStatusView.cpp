/*
 * Numbers a strip of level entries and shows those already reached. Init works out the first
 * number of the group, then writes labels and visibility in one pass.
 */
#include "Views/UIViews/LevelStatusView.h"

#include "platform/Core/Log.h"
#include "platform/Core/Transform.h"
#include "platform/Presentation/Animation.h"
#include "platform/Scene/TypeRegistry.h"
#include "platform/UI/Graphic.h"

namespace {
const RegisterComponent<LevelStatusView> registration("LevelStatusView", 0, [](auto& t) {
    t.Field("currentLevelIndex", &LevelStatusView::currentLevelIndex);
    t.Field("levels", &LevelStatusView::levels);
    t.Method("Init", &LevelStatusView::Init);
});
}  // namespace

void LevelStatusView::Init() {
    Debug::Log("Current level " + std::to_string(currentLevelIndex));
    // 6..10 start at 6, 11..15 at 11; up to 5 the strip starts at 1.
    int n = 1;
    // Integer division rounds up to the group's end: 8 gives 12 / 5 * 5 - 4 = 6, and 11 gives 15 -
    // 4 = 11.
    if (currentLevelIndex >= 6) n = (currentLevelIndex + 4) / 5 * 5 - 4;
    for (const Ref<GameObject>& level : levels) {
        if (level) {
            if (Transform* label = level->transform()->Find(kLabelName))
                if (auto* text = label->gameObject()->GetComponent<Text>())
                    text->text = std::to_string(n);
            level->SetActive(n <= currentLevelIndex);
        }
        // An empty slot still uses up its number, so later entries keep theirs.
        ++n;
    }
}
