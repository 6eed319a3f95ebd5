// ShareAPI: hands a picture with a title and a message to the native plug-in's share: PNG, then
// Base64 text, then the static "shareImage" of "quorvane.nativeactivity.NativeShare".
#pragma once

#include <string>

class Texture2D;

namespace Services::API {

class ShareAPI {
public:
    static constexpr const char* SHARE_CLASS = "quorvane.nativeactivity.NativeShare";

    // The plug-in's text result is ignored. A failing call (JavaException) goes on to the
    // caller, after the class proxy is released.
    static void ShareImage(const std::string& title, const std::string& message,
                           const Texture2D& texture);
};

}  // namespace Services::API
