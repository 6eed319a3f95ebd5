/*
 * Switches a wired indicator object on and off; Show and Hide keep no count, so one Hide ends
 * several Shows, and without an object both do nothing.
 */
#include "Services/LoaderService.h"

#include "platform/Scene/TypeRegistry.h"

namespace {
const RegisterComponent<LoaderService> registration("LoaderService", 0, [](auto& t) {
    t.Field("loader", &LoaderService::loader);
    t.Method("Show", &LoaderService::Show);
    t.Method("Hide", &LoaderService::Hide);
});
}  // namespace

void LoaderService::Awake() {
    Instance.Claim(this);
}

void LoaderService::Show() {
    if (loader) loader->SetActive(true);
}

void LoaderService::Hide() {
    if (loader) loader->SetActive(false);
}
