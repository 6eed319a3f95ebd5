/*
 * Divides channels by 255 in floating point, so 255 becomes 1 and 51 becomes 0.2; RGB fixes alpha
 * at 1.
 */
#include "Components/Helper/Colors.h"

#include "platform/Scene/TypeRegistry.h"

namespace {
const RegisterComponent<Colors> registration("Colors", 0);
}  // namespace

Color Colors::RGBA(float r, float g, float b, float a) {
    return {r / 255, g / 255, b / 255, a / 255};
}

Color Colors::RGB(float r, float g, float b) {
    return {r / 255, g / 255, b / 255, 1};
}

Color Colors::Alpha(Color color, float a) {
    color.a = a / 255;
    return color;
}
