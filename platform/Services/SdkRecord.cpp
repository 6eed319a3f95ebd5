/*
 * Keeps parameters in a plain vector searched from the front, which preserves the order of
 * setting.
 */
#include "platform/Services/SdkRecord.h"

SdkRecord::SdkRecord(std::initializer_list<std::pair<std::string, SdkValue>> entries) {
    // Goes through Set, so a key listed twice keeps its first place and takes the last value.
    for (const auto& [key, value] : entries) Set(key, value);
}

void SdkRecord::Set(std::string key, SdkValue value) {
    for (auto& entry : entries_)
        if (entry.first == key) {
            entry.second = std::move(value);
            return;
        }
    entries_.emplace_back(std::move(key), std::move(value));
}

const SdkValue* SdkRecord::Find(std::string_view key) const {
    for (const auto& entry : entries_)
        if (entry.first == key) return &entry.second;
    return nullptr;
}
