#include "Views/EnvironmentView.h"

#include "platform/Scene/TypeRegistry.h"

namespace {
const RegisterComponent<EnvironmentView> registration("EnvironmentView", 0, [](auto& t) {
    t.Field("fogColor", &EnvironmentView::fogColor);
});
}  // namespace

void EnvironmentView::Start() {
    // The engine has no render settings (skybox, fog) yet; the render work applies fogColor.
}
