#include "Controller/EffectController.h"

#include "platform/Camera/Camera.h"
#include "platform/Scene/TypeRegistry.h"
#include "platform/UI/Canvas.h"

namespace {
const RegisterComponent<EffectController> registration("EffectController", 0, [](auto& t) {
    t.Field("mainCamera", &EffectController::mainCamera);
    t.Field("uiCanvas", &EffectController::uiCanvas);
});
}  // namespace
