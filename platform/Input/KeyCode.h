// Key codes of the keyboard keys the game and the tools read, with their names.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/Scene/EnumNames.h"

// clang-format off
enum class KeyCode {
    None,
    Escape, Space, Return, Backspace, Tab, Delete, Insert, Home, End, PageUp, PageDown,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
    LeftArrow, RightArrow, UpArrow, DownArrow,
    LeftShift, RightShift, LeftControl, RightControl, LeftAlt, RightAlt,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    Minus, Equals, Comma, Period, Slash,
    Count  // number of codes; not a key
};
// clang-format on

// The code's name as written in the enumeration ("Escape", "C", "Alpha1"); "None" for None and
// anything out of range.
std::string KeyCodeName(KeyCode key);
// The code with that name (exact, case-sensitive); None for an unknown name.
KeyCode KeyCodeFromName(std::string_view name);

// So that data can name keys: "key": "Space".
template <>
struct EnumNames<KeyCode> {
    static constexpr bool defined = true;
    static const std::vector<std::pair<std::string, int>>& names();
};
