// PV: preset vectors and game-time waits, named after their values ("m" minus, "p" point).
#pragma once

#include "platform/Core/Routine.h"
#include "platform/Math/Vector3.h"

// Read-only: vectors are copied by readers; the waits are stateless descriptors shared by every
// routine that yields them.
class PV {
public:
    PV() = default;

    static constexpr Vector3 v_0_0_0{0.0f, 0.0f, 0.0f};
    static constexpr Vector3 v_90_0_0{90.0f, 0.0f, 0.0f};
    static constexpr Vector3 v_1_1_1{1.0f, 1.0f, 1.0f};
    static constexpr Vector3 v_1p2{1.2f, 1.2f, 1.2f};
    static constexpr Vector3 v_2p2{2.2f, 2.2f, 2.2f};
    static constexpr Vector3 v_0_m1_0{0.0f, -1.0f, 0.0f};
    static constexpr Vector3 v_0_m5_0{0.0f, -5.0f, 0.0f};
    static constexpr Vector3 v_m10_0_0{-10.0f, 0.0f, 0.0f};
    static constexpr Vector3 v_3p91_0_0{3.91f, 0.0f, 0.0f};
    static constexpr Vector3 v_0_m30_0{0.0f, -30.0f, 0.0f};
    static constexpr Vector3 v_0_m450_0{0.0f, -450.0f, 0.0f};
    static constexpr Vector3 v_0_360_0{0.0f, 360.0f, 0.0f};
    static constexpr Vector3 v_0_20_0{0.0f, 20.0f, 0.0f};

    static constexpr WaitForSeconds wait_1s{1.0f};
    // Holds 2 s despite its name; the name is kept for the code that reads it.
    static constexpr WaitForSeconds wait_3s{2.0f};
    static constexpr WaitForSeconds wait_4s{4.0f};
    static constexpr WaitForSeconds wait_p25s{0.25f};
    static constexpr WaitForSeconds wait_p15s{0.15f};
    static constexpr WaitForSeconds wait_p5s{0.5f};
};
