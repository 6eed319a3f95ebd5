#include "Quorvane/QuorvaneService.h"

#include "platform/Core/SceneObjects.h"
#include "platform/Scene/TypeRegistry.h"

namespace {
const RegisterComponent<QuorvaneService> registration("QuorvaneService", 0);
}  // namespace

void QuorvaneService::Awake() {
    if (Instance && Instance.TryGet() != this) {
        // At once, not at the end of the frame: the services below must never wake.
        DestroyImmediate(gameObject());
        return;
    }
    Instance.Claim(this);
    DontDestroyOnLoad(gameObject());
}
