#include "Views/LevelInfoView.h"

#include "platform/Scene/TypeRegistry.h"
#include "platform/UI/Graphic.h"

namespace {
const RegisterComponent<LevelInfoView> registration("LevelInfoView", 0, [](auto& t) {
    t.Field("currentLevelImage", &LevelInfoView::currentLevelImage);
    t.Field("nextLevelImage", &LevelInfoView::nextLevelImage);
});
}  // namespace
