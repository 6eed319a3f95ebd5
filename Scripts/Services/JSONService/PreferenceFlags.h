// PreferenceFlags: booleans in the preference store, kept as the integer 1 (true) or 0 (false).
#pragma once

#include <string>

class PreferenceFlags {
public:
    static void SetBool(const std::string& name, bool booleanValue);
    // True only when the integer stored under `name` is 1; a missing key reads false.
    static bool GetBool(const std::string& name);
    // `defaultValue` when the store has no `name`; otherwise as GetBool(name).
    static bool GetBool(const std::string& name, bool defaultValue);
};
