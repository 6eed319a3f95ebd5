// NativeActivity: the bridge to the maker's native plug-in: its static permission calls, and
// the receiver of the plug-in's replies, which it raises as static events. The first bridge
// created names its object "NativeActivity" (the object the plug-in's messages go to) and keeps
// it across scene loads; every later one destroys its own object.
#pragma once

#include <string>

#include "platform/Core/Component.h"
#include "platform/Core/Delegate.h"
#include "platform/Core/RunState.h"

// Runtime permissions, numbered as the plug-in's callers number them. The game uses only
// WRITE_EXTERNAL_STORAGE.
enum class AndroidPermission {
    ACCESS_COARSE_LOCATION = 0,
    ACCESS_FINE_LOCATION = 1,
    ADD_VOICEMAIL = 2,
    BODY_SENSORS = 3,
    CALL_PHONE = 4,
    CAMERA = 5,
    GET_ACCOUNTS = 6,
    PROCESS_OUTGOING_CALLS = 7,
    READ_CALENDAR = 8,
    READ_CALL_LOG = 9,
    READ_CONTACTS = 10,
    READ_EXTERNAL_STORAGE = 11,
    READ_PHONE_STATE = 12,
    READ_SMS = 13,
    RECEIVE_MMS = 14,
    RECEIVE_SMS = 15,
    RECEIVE_WAP_PUSH = 16,
    RECORD_AUDIO = 17,
    SEND_SMS = 18,
    USE_SIP = 19,
    WRITE_CALENDAR = 20,
    WRITE_CALL_LOG = 21,
    WRITE_CONTACTS = 22,
    WRITE_EXTERNAL_STORAGE = 23,
};

class NativeActivity : public Component {
public:
    // The handler type of the three reply events: the permission text.
    using Permission = Delegate<const std::string&>;

    // The live bridge: the first one created.
    static inline StaticInstance<NativeActivity, InstanceClaim::FirstLiveWins> Instance;

    // Raised by the replies, when they have handlers. Engine thread only (the replies arrive
    // there), so adding and removing handlers needs no lock.
    static inline Permission OnPermissionGranted;
    static inline Permission OnPermissionDeniedOnce;
    static inline Permission OnPermissionDeniedForever;

    // The plug-in's Java package; the class names below spell it out, so nothing reads it.
    static constexpr const char* OVREL_PACKAGE_NAME = "quorvane.nativeactivity";
    static constexpr const char* PERMISSION_CLASS = "quorvane.nativeactivity.Permission";
    // The object the plug-in's replies are sent to.
    static constexpr const char* OBJECT_NAME = "NativeActivity";

    // "hasPermission": whether the permission is held.
    static bool IsPermitted(AndroidPermission permission);
    // "isPermissionDeniedForever". Called by nothing.
    static bool IsPermissionDeniedForever(AndroidPermission permission);
    // "requestPermission": returns at once; the answer comes as one of the three replies.
    static void RequestPremission(AndroidPermission permission);
    // "android.permission." and the member's name ("android.permission.WRITE_EXTERNAL_STORAGE");
    // empty for a value outside the enumeration.
    static std::string GetPermissionString(AndroidPermission permittion);

    // The reply receivers, called by the plug-in's messages (one text argument each).
    void _OnPermissionGranted(const std::string& permission);
    void _OnPermissionDeniedOnce(const std::string& permission);
    void _OnPermissionDeniedForever(const std::string& permission);

protected:
    void Awake() override;
};
