/*
 * Converts key codes to names and back through one table indexed by the enumeration value, so the
 * table and the enumeration must keep the same order.
 */
#include "platform/Input/KeyCode.h"

#include <array>

namespace {

// In enumeration order.
// clang-format off
constexpr std::array<const char*, static_cast<size_t>(KeyCode::Count)> kNames = {
    "None",
    "Escape", "Space", "Return", "Backspace", "Tab", "Delete", "Insert", "Home", "End", "PageUp",
    "PageDown",
    "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N", "O", "P", "Q", "R",
    "S", "T", "U", "V", "W", "X", "Y", "Z",
    "Alpha0", "Alpha1", "Alpha2", "Alpha3", "Alpha4", "Alpha5", "Alpha6", "Alpha7", "Alpha8",
    "Alpha9",
    "LeftArrow", "RightArrow", "UpArrow", "DownArrow",
    "LeftShift", "RightShift", "LeftControl", "RightControl", "LeftAlt", "RightAlt",
    "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12",
    "Minus", "Equals", "Comma", "Period", "Slash",
};
// clang-format on

}  // namespace

// A negative value wraps to a huge index and Count equals the table size, so both fall through to
// "None".
std::string KeyCodeName(KeyCode key) {
    const auto i = static_cast<size_t>(key);
    return i < kNames.size() ? kNames[i] : "None";
}

// Compares contents, not pointers. "C" matches at index 14 and gives KeyCode::C; the result for
// "None" and for an unknown name is the same.
KeyCode KeyCodeFromName(std::string_view name) {
    for (size_t i = 0; i < kNames.size(); ++i)
        if (name == kNames[i]) return static_cast<KeyCode>(i);
    return KeyCode::None;
}

// Built on the first call and kept, so the returned reference stays valid. Count is left out.
const std::vector<std::pair<std::string, int>>& EnumNames<KeyCode>::names() {
    static const std::vector<std::pair<std::string, int>> list = [] {
        std::vector<std::pair<std::string, int>> out;
        for (size_t i = 0; i < kNames.size(); ++i) out.emplace_back(kNames[i], static_cast<int>(i));
        return out;
    }();
    return list;
}
