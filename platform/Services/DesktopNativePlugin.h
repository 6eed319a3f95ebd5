// DesktopNativePlugin: the desktop stand-in of the maker's native Android plug-in, reached
// through the JavaBridge with the plug-in's own protocol:
//
//   "quorvane.nativeactivity.Permission"
//       "hasPermission"(permission) -> bool        the permission is held
//       "isPermissionDeniedForever"(permission) -> bool
//       "requestPermission"(permission) -> none     answered later by a message to the object
//                                                   "NativeActivity": "_OnPermissionGranted",
//                                                   "_OnPermissionDeniedOnce" or
//                                                   "_OnPermissionDeniedForever", with the
//                                                   permission text as its one argument
//   "quorvane.nativeactivity.NativeShare"
//       "shareImage"(title, message, PNG as Base64) -> text (the file written)
//
// Permissions: "standIns.nativePlugin.permission" sets how every permission behaves for the run:
// "granted" (the default; the desktop holds them, a request is granted), "ask" (not held; the
// first request grants it), "denyOnce" (not held; the first request is denied once, the next one
// grants it) or "denyForever" (not held; every request is denied for good, and from the first
// denial on "isPermissionDeniedForever" answers true). Replies come
// "standIns.nativePlugin.replyDelay" seconds of real time later (default 0.3).
// Share: the picture is decoded and written to shared/ in the data folder as
// share_<local date and time>.png, with the title and the message in a .txt of the same name
// beside it (each written whole or not at all, by platform::SafeFile; shared/ is made inside the
// data folder and never followed as a link: a link or a file in its place is named in a warning
// and the share raises an IOException, writing nothing); the path is logged and
// handed to Application::OpenURL as a file URL, which a window passes to the system. Text that is
// not Base64 of a PNG, an unknown class or method, and wrong arguments raise JavaException. Every
// call and reply is recorded with SdkCallLog (sdk "native_plugin"; the picture by its length only).
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "platform/Services/JavaBridge.h"

class DesktopNativePlugin final : public JavaBridge {
public:
    static constexpr const char* kPermissionClass = "quorvane.nativeactivity.Permission";
    static constexpr const char* kShareClass = "quorvane.nativeactivity.NativeShare";
    static constexpr const char* kReceiver = "NativeActivity";
    static constexpr const char* kSharedFolder = "shared";
    // Larger pictures are refused: a phone screen's PNG is a few megabytes.
    static constexpr size_t kMaxPictureText = 64u << 20;

    bool HasClass(const std::string& className) const override;
    JavaValue CallStatic(const std::string& className, const std::string& method,
                         const std::vector<std::string>& arguments) override;

    // The folder shares are written to.
    static std::filesystem::path sharedFolder();

protected:
    void ResetRun() override;

private:
    enum class Mode { Granted, Ask, DenyOnce, DenyForever };
    struct PermissionState {
        bool held = false;
        bool deniedForever = false;
        int requests = 0;
    };

    PermissionState& StateOf(const std::string& permission);
    JavaValue Permission(const std::string& method, const std::vector<std::string>& arguments);
    void RequestPermission(const std::string& permission);
    JavaValue Share(const std::vector<std::string>& arguments);

    static Mode CurrentMode();

    std::map<std::string, PermissionState> permissions_;
    std::shared_ptr<char> life_ = std::make_shared<char>();
};
