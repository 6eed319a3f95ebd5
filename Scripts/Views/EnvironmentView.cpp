/*
 * Copies the template's skybox and fog colour into the global render settings once, when the
 * component starts, so a later change to either field has no effect on the scene by itself.
 */
#include "Views/EnvironmentView.h"

#include "platform/Presentation/Material.h"
#include "platform/Presentation/RenderSettings.h"
#include "platform/Scene/TypeRegistry.h"

namespace {
const RegisterComponent<EnvironmentView> registration("EnvironmentView", 0, [](auto& t) {
    t.Field("absorptionRamp", &EnvironmentView::absorptionRamp);
    t.Field("scatterRamp", &EnvironmentView::scatterRamp);
    t.Field("skybox", &EnvironmentView::skybox);
    t.Field("fogColor", &EnvironmentView::fogColor);
});
}  // namespace

void EnvironmentView::Start() {
    RenderSettings::skybox = skybox;
    RenderSettings::fogColor = fogColor;
}
