// Util::EasingType: the shapes of Util::Easing's curves.
#pragma once

#include <cstdint>

namespace Util {

enum class EasingType : int32_t {
    Step = 0,
    Linear = 1,
    Sine = 2,
    Quadratic = 3,
    Cubic = 4,
    Quartic = 5,
    Quintic = 6,
};

}  // namespace Util
