/*
 * Awake claims the shared instance slot first; an object that loses the claim never reaches
 * DontDestroyOnLoad.
 */
#include "Components/Helper/DontDestroy.h"

#include "platform/Core/SceneObjects.h"
#include "platform/Scene/TypeRegistry.h"

namespace {
const RegisterComponent<DontDestroy> registration("DontDestroy");
}

void DontDestroy::Awake() {
    if (!Instance.Claim(this)) {
        Destroy(gameObject());
        return;
    }
    DontDestroyOnLoad(gameObject());
}
