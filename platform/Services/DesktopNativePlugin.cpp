/*
 * Answers the bridge's static calls by routing the class name to permission handling or to picture
 * sharing, and raises a JavaException for anything it doesn't know. Permission answers come from a
 * per-permission record that is created when first needed and changed only by requests. A request
 * settles that record at once, while its reply travels later through a timer. Sharing runs its
 * checks from cheap to costly, then writes the files, and opens the result only when both are on
 * disk.
 */
#include "platform/Services/DesktopNativePlugin.h"

#include <cctype>
#include <cstdio>

#include "platform/Core/Application.h"
#include "platform/Core/Base64.h"
#include "platform/Core/Clock.h"
#include "platform/Core/Log.h"
#include "platform/Files/SafeFile.h"
#include "platform/Services/SdkCallLog.h"
#include "platform/Services/SdkTimers.h"
#include "platform/Services/ServiceSettings.h"

namespace {

constexpr const char* kSdk = "native_plugin";
constexpr double kReplyDelay = 0.3;
constexpr unsigned char kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};

// Callers run this before they index `arguments` or record the call, so a call with the wrong
// number of arguments leaves no trace in the call log.
void Expect(const std::string& what, const std::vector<std::string>& arguments, size_t count) {
    if (arguments.size() != count)
        throw JavaException("java.lang.NoSuchMethodError: " + what + " takes " +
                            std::to_string(count) + (count == 1 ? " argument" : " arguments") +
                            ", not " + std::to_string(arguments.size()));
}

// "2026-03-14_09-26-53" of the local time now.
std::string StampNow() {
    const DateTime now = Clock::Now();
    char text[32];
    // The text takes 19 characters plus the terminator, well inside the buffer, and has no colons,
    // so it can be part of a file name.
    std::snprintf(text, sizeof text, "%04d-%02d-%02d_%02d-%02d-%02d", now.Year(), now.Month(),
                  now.Day(), now.Hour(), now.Minute(), now.Second());
    return text;
}

// A file URL of an absolute path, with everything but unreserved characters and "/" escaped.
std::string FileUrl(const std::filesystem::path& file) {
    std::string url = "file://";
    // The bytes are read as unsigned because std::isalnum is undefined for negative values and
    // "%02X" would print a sign-extended one. A space becomes "%20", and a two-byte UTF-8 letter
    // such as C3 A9 becomes "%C3%A9".
    for (unsigned char c : std::filesystem::absolute(file).string()) {
        if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
            url += static_cast<char>(c);
        } else {
            char escaped[4];
            std::snprintf(escaped, sizeof escaped, "%%%02X", c);
            url += escaped;
        }
    }
    return url;
}

}  // namespace

// Pending timers hold only weak pointers to the old token, so replacing it expires them all. With
// the map empty, the next use of a permission reads the setting afresh.
void DesktopNativePlugin::ResetRun() {
    permissions_.clear();
    life_ = std::make_shared<char>();  // replies still pending belong to the run that asked
}

bool DesktopNativePlugin::HasClass(const std::string& className) const {
    return className == kPermissionClass || className == kShareClass;
}

std::filesystem::path DesktopNativePlugin::sharedFolder() {
    return Application::persistentDataPath() / kSharedFolder;
}

// Read anew at each use, so an unknown value warns each time.
DesktopNativePlugin::Mode DesktopNativePlugin::CurrentMode() {
    const std::string mode = ServiceSettings::Text("standIns.nativePlugin.permission", "granted");
    if (mode == "granted") return Mode::Granted;
    if (mode == "ask") return Mode::Ask;
    if (mode == "denyOnce") return Mode::DenyOnce;
    if (mode == "denyForever") return Mode::DenyForever;
    Debug::LogWarning("native_plugin: standIns.nativePlugin.permission \"" + mode +
                      "\" is not granted, ask, denyOnce or denyForever; granted is used");
    return Mode::Granted;
}

// The setting decides `held` only when a permission is first mentioned; after that the stored
// state counts. References stay valid while other permissions are added, since std::map doesn't
// move its elements.
DesktopNativePlugin::PermissionState& DesktopNativePlugin::StateOf(const std::string& permission) {
    auto [it, fresh] = permissions_.try_emplace(permission);
    if (fresh) it->second.held = CurrentMode() == Mode::Granted;
    return it->second;
}

JavaValue DesktopNativePlugin::CallStatic(const std::string& className, const std::string& method,
                                          const std::vector<std::string>& arguments) {
    if (className == kPermissionClass) return Permission(method, arguments);
    if (className == kShareClass) {
        if (method != "shareImage")
            throw JavaException("java.lang.NoSuchMethodError: " + className + "." + method);
        return Share(arguments);
    }
    throw JavaException("java.lang.ClassNotFoundException: " + className);
}

JavaValue DesktopNativePlugin::Permission(const std::string& method,
                                          const std::vector<std::string>& arguments) {
    const std::string what = std::string(kPermissionClass) + "." + method;
    if (method != "hasPermission" && method != "isPermissionDeniedForever" &&
        method != "requestPermission")
        throw JavaException("java.lang.NoSuchMethodError: " + what);
    Expect(what, arguments, 1);
    const std::string& permission = arguments[0];
    SdkCallLog::Append(kSdk, method, {}, {{"permission", permission}});
    PermissionState& state = StateOf(permission);
    if (method == "hasPermission") return state.held;
    if (method == "isPermissionDeniedForever") return state.deniedForever;
    RequestPermission(permission);
    // An empty JavaValue holds std::monostate, the bridge's "none" for a void method.
    return {};
}

// The state changes before the reply is sent, so "hasPermission" can already answer true while the
// granted message is still waiting. Under "denyOnce", request 1 leaves `held` false and replies
// denied, request 2 sets it and replies granted, and request 3 skips the switch and is granted
// again.
void DesktopNativePlugin::RequestPermission(const std::string& permission) {
    PermissionState& state = StateOf(permission);
    ++state.requests;
    const char* reply = "_OnPermissionGranted";
    if (!state.held) {
        switch (CurrentMode()) {
            // A permission first seen under this mode is already held, so this case is reached
            // only if the setting changed after the state was created.
            case Mode::Granted:
            case Mode::Ask:
                state.held = true;
                break;
            case Mode::DenyOnce:
                if (state.requests == 1)
                    reply = "_OnPermissionDeniedOnce";
                else
                    state.held = true;
                break;
            case Mode::DenyForever:
                state.deniedForever = true;
                reply = "_OnPermissionDeniedForever";
                break;
        }
    }
    const double delay =
        ServiceSettings::SecondsOrFallback("standIns.nativePlugin.replyDelay", kReplyDelay);
    // The lambda captures no `this`, so it can outlive the plug-in object. `permission` is copied,
    // while `reply` may stay a pointer because it points to a string literal.
    SdkTimers::After(delay, [life = std::weak_ptr<char>(life_), reply, permission] {
        if (life.expired()) return;
        // Recorded before delivery, so calls the receiver makes in response come after the reply
        // in the log.
        SdkCallLog::Append(kSdk, "SendMessage", reply,
                           {{"object", std::string(kReceiver)}, {"argument", permission}});
        JavaBridge::SendMessageToObject(kReceiver, reply, permission);
    });
}

JavaValue DesktopNativePlugin::Share(const std::vector<std::string>& arguments) {
    const std::string what = std::string(kShareClass) + ".shareImage";
    Expect(what, arguments, 3);
    const std::string& title = arguments[0];
    const std::string& message = arguments[1];
    const std::string& picture = arguments[2];
    // Recorded ahead of the content checks, so a picture refused below still shows up with its
    // length.
    SdkCallLog::Append(kSdk, "shareImage", {},
                       {{"title", title},
                        {"message", message},
                        {"pictureBase64Length", static_cast<long long>(picture.size())}});
    // The limit applies to the encoded text and is tested before decoding, so an oversized picture
    // costs no decoding memory. 64 MiB of Base64 is about 48 MiB of image.
    if (picture.size() > kMaxPictureText)
        throw JavaException("java.lang.IllegalArgumentException: " + what +
                            ": the picture is larger than the plug-in takes");
    const std::optional<std::vector<uint8_t>> png = Base64::Decode(picture);
    if (!png)
        throw JavaException("java.lang.IllegalArgumentException: " + what +
                            ": the picture is not Base64 text");
    // The size test must come first, or std::equal would read past the end of a short picture.
    // Only the leading bytes are compared; the image itself isn't parsed.
    if (png->size() < sizeof kPngSignature ||
        !std::equal(std::begin(kPngSignature), std::end(kPngSignature), png->begin()))
        throw JavaException("java.lang.IllegalArgumentException: " + what +
                            ": the picture is not a PNG");

    // With an empty data path, sharedFolder() would be the relative path "shared", inside whatever
    // the working directory is.
    if (Application::persistentDataPath().empty())
        throw JavaException("java.io.IOException: " + what + ": no data folder to write to");
    const std::filesystem::path folder = sharedFolder();
    std::string error;
    // Made inside the data folder and never through a link, so no picture lands elsewhere.
    if (!platform::SafeFile::MakeFolder(folder, error)) {
        Debug::LogWarning("native_share: " + error + "; nothing is shared");
        throw JavaException("java.io.IOException: " + what + ": " + error);
    }
    const std::string stem = "share_" + StampNow();
    std::filesystem::path file = folder / (stem + ".png");
    std::error_code ec;
    // Shares within the same second get "_2", "_3" and so on. If the lookup itself fails, exists()
    // returns false and the loop ends, leaving the write to report the problem.
    for (int n = 2; std::filesystem::exists(file, ec); ++n)
        file = folder / (stem + "_" + std::to_string(n) + ".png");
    // Derived from the final picture name, so a number suffix carries over to the note.
    std::filesystem::path note = file;
    note.replace_extension(".txt");

    const std::string_view bytes(reinterpret_cast<const char*>(png->data()), png->size());
    constexpr auto kInside = platform::SafeFile::FolderLink::Refuse;
    // The note is tried only after the picture is written, and a failure of either throws before
    // anything is opened.
    if (!platform::SafeFile::Write(file, bytes, error, kInside) ||
        !platform::SafeFile::Write(note, title + "\n" + message + "\n", error, kInside)) {
        Debug::LogWarning("native_share: " + error + "; nothing is shared");
        throw JavaException("java.io.IOException: " + what + ": " + error);
    }
    Debug::Log("native_share: shared " + file.string());
    Application::OpenURL(FileUrl(file));
    return file.string();
}
