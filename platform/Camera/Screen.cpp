/*
 * Keeps the display's size and density as three values shared by the whole process, which the
 * getters read and the setters replace.
 */
#include "platform/Camera/Screen.h"

#include <string>

#include "platform/Core/Log.h"
#include "platform/Core/RunState.h"

namespace {

constexpr int kDefaultWidth = 1080;
constexpr int kDefaultHeight = 1920;
constexpr float kDefaultDpi = 440.0f;

int width_ = kDefaultWidth;
int height_ = kDefaultHeight;
float dpi_ = kDefaultDpi;

// Initialising this constant registers the hook that restores the three defaults, so no function
// here has to be called first.
const bool registered = [] {
    platform::RegisterRunReset([] {
        width_ = kDefaultWidth;
        height_ = kDefaultHeight;
        dpi_ = kDefaultDpi;
    });
    return true;
}();

}  // namespace

int Screen::width() {
    return width_;
}
int Screen::height() {
    return height_;
}
float Screen::dpi() {
    return dpi_;
}

void Screen::SetResolution(int w, int h) {
    if (w < 1 || h < 1) {
        Debug::LogWarning("Screen.SetResolution: ignored " + std::to_string(w) + " x " +
                          std::to_string(h));
        return;
    }
    width_ = w;
    height_ = h;
}

void Screen::SetDpi(float dotsPerInch) {
    // Zero, negative and NaN values fail this test and leave the old density in place, with no
    // warning.
    if (dotsPerInch > 0.0f) dpi_ = dotsPerInch;
}
