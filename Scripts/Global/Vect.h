// Vect: preset vectors with word names, including the endless floor's two block sizes.
#pragma once

#include "platform/Math/Vector3.h"

class Vect {
public:
    Vect() = delete;

    static constexpr Vector3 oneP2{1.2f, 1.2f, 1.2f};
    static constexpr Vector3 oneP5{1.5f, 1.5f, 1.5f};
    static constexpr Vector3 up{0.0f, 1.0f, 0.0f};
    static constexpr Vector3 one{1.0f, 1.0f, 1.0f};
    static constexpr Vector3 zero{0.0f, 0.0f, 0.0f};
    static constexpr Vector3 forward{0.0f, 0.0f, 1.0f};
    static constexpr Vector3 right{1.0f, 0.0f, 0.0f};
    static constexpr Vector3 blockSize{12.81708f, 12.81708f, 12.81708f};
    static constexpr Vector3 blockZoomSize{13.81708f, 13.81708f, 13.81708f};
};
