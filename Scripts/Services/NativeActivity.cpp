/*
 * Connects the game to a Java permission class in both directions. Requests go out through static
 * calls that turn the enum value into Android's permission text; replies come in on the
 * component's underscore methods, which pass the text on to the static events. Awake keeps a
 * single receiver alive under a fixed name, so replies have one place to arrive.
 */
#include "Services/NativeActivity.h"

#include <array>

#include "platform/Core/SceneObjects.h"
#include "platform/Scene/TypeRegistry.h"
#include "platform/Services/AndroidJavaClass.h"

namespace {

const RegisterComponent<NativeActivity> registration("NativeActivity", 0, [](auto& t) {
    t.Method("_OnPermissionGranted", &NativeActivity::_OnPermissionGranted);
    t.Method("_OnPermissionDeniedOnce", &NativeActivity::_OnPermissionDeniedOnce);
    t.Method("_OnPermissionDeniedForever", &NativeActivity::_OnPermissionDeniedForever);
});

// The handlers belong to the run: every Init starts without any.
const bool resets = [] {
    // Registered while statics are initialised; the events are static too, so without this reset
    // their handlers would outlive the objects that added them.
    platform::RegisterRunReset([] {
        NativeActivity::OnPermissionGranted.Clear();
        NativeActivity::OnPermissionDeniedOnce.Clear();
        NativeActivity::OnPermissionDeniedForever.Clear();
    });
    return true;
}();

// Indexed by the AndroidPermission value, so the order must match the enum: entry 5 is CAMERA and
// entry 23 is WRITE_EXTERNAL_STORAGE. A new permission needs its place in both.
constexpr std::array<const char*, 24> kNames = {
    "ACCESS_COARSE_LOCATION",
    "ACCESS_FINE_LOCATION",
    "ADD_VOICEMAIL",
    "BODY_SENSORS",
    "CALL_PHONE",
    "CAMERA",
    "GET_ACCOUNTS",
    "PROCESS_OUTGOING_CALLS",
    "READ_CALENDAR",
    "READ_CALL_LOG",
    "READ_CONTACTS",
    "READ_EXTERNAL_STORAGE",
    "READ_PHONE_STATE",
    "READ_SMS",
    "RECEIVE_MMS",
    "RECEIVE_SMS",
    "RECEIVE_WAP_PUSH",
    "RECORD_AUDIO",
    "SEND_SMS",
    "USE_SIP",
    "WRITE_CALENDAR",
    "WRITE_CALL_LOG",
    "WRITE_CONTACTS",
    "WRITE_EXTERNAL_STORAGE",
};

}  // namespace

void NativeActivity::Awake() {
    if (!Instance.Claim(this)) {
        // Removes the whole object, not just the component; the return keeps the duplicate from
        // taking the receiver's name.
        Destroy(gameObject());
        return;
    }
    gameObject()->setName(OBJECT_NAME);
    DontDestroyOnLoad(gameObject());
}

std::string NativeActivity::GetPermissionString(AndroidPermission permittion) {
    const auto index = static_cast<size_t>(permittion);
    // The cast turns a negative value into a very large index, so this one comparison rejects
    // values on both sides of the range.
    if (index >= kNames.size()) return {};
    return std::string("android.permission.") + kNames[index];
}

bool NativeActivity::IsPermitted(AndroidPermission permission) {
    AndroidJavaClass plugin(PERMISSION_CLASS);
    return plugin.CallStatic<bool>("hasPermission", GetPermissionString(permission));
}

bool NativeActivity::IsPermissionDeniedForever(AndroidPermission permission) {
    AndroidJavaClass plugin(PERMISSION_CLASS);
    return plugin.CallStatic<bool>("isPermissionDeniedForever", GetPermissionString(permission));
}

void NativeActivity::RequestPremission(AndroidPermission permission) {
    AndroidJavaClass plugin(PERMISSION_CLASS);
    plugin.CallStatic("requestPermission", GetPermissionString(permission));
}

void NativeActivity::_OnPermissionGranted(const std::string& permission) {
    // A reply that arrives while no handler is attached is dropped, not kept for later.
    if (OnPermissionGranted) OnPermissionGranted.Invoke(permission);
}

void NativeActivity::_OnPermissionDeniedOnce(const std::string& permission) {
    if (OnPermissionDeniedOnce) OnPermissionDeniedOnce.Invoke(permission);
}

void NativeActivity::_OnPermissionDeniedForever(const std::string& permission) {
    if (OnPermissionDeniedForever) OnPermissionDeniedForever.Invoke(permission);
}
