/*
 * Computes eased progress by dispatching on the curve type. The type-based functions answer Step
 * and Linear themselves, hand Sine to the sine helpers and pass the rest to the power helpers with
 * an exponent from PowerOf. Ease sits on top and blends a pure curve with the straight line.
 * Inputs are not clamped and no state is kept between calls.
 */
#include "Components/Helper/Util/Easing.h"

#include <cmath>
#include <string>

#include "Components/Helper/Util/MathHelper.h"

namespace Util {

int Easing::PowerOf(EasingType type) {
    switch (type) {
        case EasingType::Quadratic:
            return 2;
        case EasingType::Cubic:
            return 3;
        case EasingType::Quartic:
            return 4;
        case EasingType::Quintic:
            return 5;
        default:
            break;
    }
    // The callers handle Step, Linear and Sine before asking for a power, so through them only a
    // number outside the enum gets here.
    throw NotImplementedError("Util::Easing: easing type " +
                              std::to_string(static_cast<int>(type)) + " is not implemented");
}

float Easing::Ease(double linearStep, float acceleration, EasingType type) {
    double eased = linearStep;
    if (acceleration > 0) eased = static_cast<double>(EaseIn(linearStep, type));
    if (acceleration < 0) eased = static_cast<double>(EaseOut(linearStep, type));
    // Quadratic at 0.5 with acceleration 0.5: EaseIn gives 0.25, and 0.5 + (0.25 - 0.5) x 0.5 =
    // 0.375.
    return static_cast<float>(linearStep +
                              (eased - linearStep) * static_cast<double>(std::fabs(acceleration)));
}

float Easing::EaseIn(double linearStep, EasingType type) {
    switch (type) {
        case EasingType::Step:
            return linearStep < 0.5 ? 0 : 1;
        case EasingType::Linear:
            return static_cast<float>(linearStep);
        case EasingType::Sine:
            return Sine::EaseIn(linearStep);
        default:
            return Power::EaseIn(linearStep, PowerOf(type));
    }
}

float Easing::EaseOut(double linearStep, EasingType type) {
    switch (type) {
        case EasingType::Step:
            return linearStep < 0.5 ? 0 : 1;
        case EasingType::Linear:
            return static_cast<float>(linearStep);
        case EasingType::Sine:
            return Sine::EaseOut(linearStep);
        default:
            return Power::EaseOut(linearStep, PowerOf(type));
    }
}

float Easing::EaseInOut(double linearStep, EasingType type) {
    switch (type) {
        case EasingType::Step:
            return linearStep < 0.5 ? 0 : 1;
        case EasingType::Linear:
            return static_cast<float>(linearStep);
        case EasingType::Sine:
            return Sine::EaseInOut(linearStep);
        default:
            return Power::EaseInOut(linearStep, PowerOf(type));
    }
}

float Easing::EaseInOut(double linearStep, EasingType easeInType, EasingType easeOutType) {
    // Every type but Step gives 0.5 at the midpoint, so halves of two different types join there
    // without a jump.
    return EaseInOut(linearStep, linearStep < 0.5 ? easeInType : easeOutType);
}

// The sines run in double precision from the float constants.
namespace {
constexpr double kPi = static_cast<double>(MathHelper::Pi);
constexpr double kHalfPi = static_cast<double>(MathHelper::HalfPi);
}  // namespace

float Easing::Sine::EaseIn(double s) {
    // The quarter wave from -90 to 0 degrees runs from -1 to 0; adding 1 lifts it to 0..1.
    return static_cast<float>(std::sin(s * kHalfPi - kHalfPi) + 1);
}

float Easing::Sine::EaseOut(double s) {
    return static_cast<float>(std::sin(s * kHalfPi));
}

float Easing::Sine::EaseInOut(double s) {
    return static_cast<float>((std::sin(s * kPi - kHalfPi) + 1) / 2);
}

float Easing::Power::EaseIn(double s, int power) {
    return static_cast<float>(std::pow(s, power));
}

// sign is +1 for odd powers and -1 for even ones, which folds the curve the right way up.
float Easing::Power::EaseOut(double s, int power) {
    const double sign = power % 2 == 0 ? -1 : 1;
    // At s 0.5, power 2 gives -(0.25 - 1) = 0.75 and power 3 gives -0.125 + 1 = 0.875.
    return static_cast<float>(sign * (std::pow(s - 1, power) + sign));
}

float Easing::Power::EaseInOut(double s, int power) {
    const double t = s * 2;
    // The first half is the ease-in curve at double speed and half height.
    if (t < 1) return EaseIn(t, power) / 2;
    const double sign = power % 2 == 0 ? -1 : 1;
    // The second half mirrors the first: power 2 at s 0.75 has t 1.5 and gives -0.5 x (0.25 - 2) =
    // 0.875.
    return static_cast<float>(sign / 2 * (std::pow(t - 2, power) + 2 * sign));
}

}  // namespace Util
