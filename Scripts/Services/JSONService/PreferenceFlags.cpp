/*
 * Maps booleans to integers in PlayerPrefs, where any stored integer other than 1 reads as false.
 */
#include "Services/JSONService/PreferenceFlags.h"

#include "platform/Prefs/PlayerPrefs.h"

void PreferenceFlags::SetBool(const std::string& name, bool booleanValue) {
    PlayerPrefs::SetInt(name, booleanValue ? 1 : 0);
}

bool PreferenceFlags::GetBool(const std::string& name) {
    return PlayerPrefs::GetInt(name) == 1;
}

bool PreferenceFlags::GetBool(const std::string& name, bool defaultValue) {
    // The key check lets a stored false win over a true default.
    if (!PlayerPrefs::HasKey(name)) return defaultValue;
    return PlayerPrefs::GetInt(name) == 1;
}
