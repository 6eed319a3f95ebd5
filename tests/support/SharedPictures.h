// The pictures the native plug-in stand-in was handed to share.
#pragma once

#include <filesystem>
#include <system_error>
#include <vector>

#include "platform/Services/DesktopNativePlugin.h"

namespace test_support {

// The .png files in the stand-in's shared folder; none when the folder is not there yet.
inline std::vector<std::filesystem::path> SharedPictures() {
    std::vector<std::filesystem::path> out;
    std::error_code ec;
    for (const auto& e :
         std::filesystem::directory_iterator(DesktopNativePlugin::sharedFolder(), ec))
        if (e.path().extension() == ".png") out.push_back(e.path());
    return out;
}

inline int SharedPictureCount() {
    return static_cast<int>(SharedPictures().size());
}

}  // namespace test_support
