// Util::MathHelper: the two angle constants the easing curves use, and an unclamped lerp.
#pragma once

namespace Util {

class MathHelper {
public:
    MathHelper() = delete;

    static constexpr float Pi = 3.1415927f;
    static constexpr float HalfPi = 1.5707964f;

    // (to - from) x step + from; step is not clamped.
    static float Lerp(double from, double to, double step) {
        return static_cast<float>((to - from) * step + from);
    }
};

}  // namespace Util
