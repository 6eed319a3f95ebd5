/*
 * Builds the environment chosen by an index and shows its picture and the next one's in the level
 * panel. The index lives in the preference store, so CheckToUnlock and Increase only affect what a
 * later Initialise builds; the environment already in the scene stays as it is.
 */
#include "Controller/EnvironmentController.h"

#include <string>

#include "Views/EnvironmentView.h"
#include "Views/LevelInfoView.h"
#include "platform/Math/SaturatingInt.h"
#include "platform/Prefs/PlayerPrefs.h"
#include "platform/Presentation/Material.h"
#include "platform/Presentation/Texture.h"
#include "platform/Scene/Instantiate.h"
#include "platform/Scene/Resources.h"
#include "platform/Scene/TypeRegistry.h"
#include "platform/UI/Graphic.h"

namespace {
const RegisterComponent<EnvironmentController> registration(
    "EnvironmentController", 99, [](auto& t) {
        t.Field("max", &EnvironmentController::max);
        t.Field("debugEnv", &EnvironmentController::debugEnv);
        t.Field("postProccessing", &EnvironmentController::postProccessing);
        t.Field("environmentImages", &EnvironmentController::environmentImages);
        t.Field("levelInfoView", &EnvironmentController::levelInfoView);
        t.Field("waterMaterial", &EnvironmentController::waterMaterial);
        t.Method("Initialise", &EnvironmentController::Initialise);
    });
}  // namespace

int EnvironmentController::GetCurrentIndex() const {
    return PlayerPrefs::GetInt("Environment");
}

void EnvironmentController::Increase() {
    // The saturating add keeps a stored index at the int limit from overflowing; the result is not
    // below max and so wraps to 0. With max 3, index 1 goes to 2 and index 2 to 0.
    const int next = SaturatingAdd(GetCurrentIndex(), 1);
    PlayerPrefs::SetInt("Environment", next < max ? next : 0);
}

void EnvironmentController::CheckToUnlock(int levelNo) {
    // Levels 5 and 10 advance the index and 6 does not; 0 also counts as a multiple.
    if (levelNo % kLevelsPerEnvironment == 0) Increase();
}

void EnvironmentController::Initialise() {
    const int i = debugEnv >= 0 ? debugEnv : GetCurrentIndex();
    auto* prefab =
        Resources::Load<GameObject>("Prefabs/Environments/Environment" + std::to_string(i));
    // Returning here leaves both current and the panel's pictures untouched.
    if (!prefab) return;  // Resources has logged which template is missing.
    GameObject* made = Instantiate(prefab);
    if (!made) return;  // Instantiate has logged why
    made->SetActive(true);
    // This reference is empty when the template's root object has no EnvironmentView.
    current = made->GetComponent<EnvironmentView>();

    // The panel shows this environment's picture and the next one's (the first after the last).
    if (!levelInfoView) return;
    const int next = i + 1 < max ? i + 1 : 0;
    auto picture = [this](int k) -> Sprite* {
        // debugEnv or the stored index may lie beyond the picture list; the image then gets a null
        // sprite instead of an out-of-range read.
        return k >= 0 && k < static_cast<int>(environmentImages.size())
                   ? environmentImages[static_cast<size_t>(k)].TryGet()
                   : nullptr;
    };
    if (levelInfoView->currentLevelImage) levelInfoView->currentLevelImage->sprite = picture(i);
    if (levelInfoView->nextLevelImage) levelInfoView->nextLevelImage->sprite = picture(next);
}
