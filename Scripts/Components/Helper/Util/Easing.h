// Util::Easing: curves that map a linear progress (0..1) to an eased one. Every curve gives 0 at
// 0 and 1 at 1; the in-out curves are point-symmetric about (0.5, 0.5).
#pragma once

#include <stdexcept>

#include "Components/Helper/Util/EasingType.h"

namespace Util {

// A curve asked for a type outside Step..Quintic.
class NotImplementedError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

class Easing {
public:
    Easing() = delete;

    // EaseIn when acceleration > 0, EaseOut when < 0, the straight line otherwise (0 or NaN),
    // blended with the line by |acceleration|: 1 is the pure curve, 0.5 halfway, 2 overshoots.
    static float Ease(double linearStep, float acceleration, EasingType type);
    static float EaseIn(double linearStep, EasingType type);
    static float EaseOut(double linearStep, EasingType type);
    static float EaseInOut(double linearStep, EasingType type);
    // The in-out curve of easeInType before the midpoint and of easeOutType from it on, both
    // read at linearStep itself.
    static float EaseInOut(double linearStep, EasingType easeInType, EasingType easeOutType);

private:
    class Sine {
    public:
        static float EaseIn(double s);
        static float EaseOut(double s);
        static float EaseInOut(double s);
    };
    class Power {
    public:
        static float EaseIn(double s, int power);
        static float EaseOut(double s, int power);
        static float EaseInOut(double s, int power);
    };
    static int PowerOf(EasingType type);
};

}  // namespace Util
