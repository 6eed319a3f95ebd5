// PushNotification: a placeholder for push notifications. It keeps an instance and offers a
// notification event, but starts nothing, and nothing raises the event: no push service stands
// behind it.
#pragma once

#include <string>

#include "platform/Core/Component.h"
#include "platform/Core/Delegate.h"
#include "platform/Core/RunState.h"
#include "platform/Services/SdkRecord.h"

class PushNotification : public Component {
public:
    // Handlers of a received notification: its data and its message.
    using NotificationRecieved =
        Delegate<const SdkRecord& /*additionalData*/, const std::string& /*message*/>;

    // The push service's application id, from the service settings (push.appId); read by
    // nothing.
    std::string appId;
    // The first live instance.
    static inline StaticInstance<PushNotification, InstanceClaim::FirstLiveWins> Instance;
    bool enable = false;  // scene setting; read by nothing
    static inline NotificationRecieved OnNotificationRecieved;

    // Does nothing.
    static void Init();

protected:
    void Awake() override;
    void Start() override;

private:
    // The record a notification report would carry; nothing makes one.
    struct PostNVM {
        std::string buildId;
        std::string userId;
        std::string key;
        std::string value;
        std::string message;
    };
};
