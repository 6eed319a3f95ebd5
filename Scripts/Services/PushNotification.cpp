/*
 * On Awake, claims the shared instance and copies the push application id from the service
 * settings into appId; Init and Start are empty.
 */
#include "Services/PushNotification.h"

#include "platform/Core/RunState.h"
#include "platform/Scene/TypeRegistry.h"
#include "platform/Services/ServiceSettings.h"

namespace {
const RegisterComponent<PushNotification> registration("PushNotification", 0, [](auto& t) {
    t.Field("enable", &PushNotification::enable);
});

const RunStatics resets{PushNotification::OnNotificationRecieved};
}  // namespace

void PushNotification::Init() {}

void PushNotification::Awake() {
    Instance.Claim(this);
    appId = ServiceSettings::Text("push.appId");
}

void PushNotification::Start() {}
