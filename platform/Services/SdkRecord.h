// SdkRecord: the parameters the game hands to an outside SDK (an app event's parameters, a
// design event's fields, a notification's data): text keys, in the order they were set, mapped
// to a number, a text or a flag.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

using SdkValue = std::variant<bool, long long, double, std::string>;

class SdkRecord {
public:
    SdkRecord() = default;
    SdkRecord(std::initializer_list<std::pair<std::string, SdkValue>> entries);

    // Replaces the value of an existing key in place, else appends the key.
    void Set(std::string key, SdkValue value);
    // nullptr when the key is missing. Valid until the next Set.
    const SdkValue* Find(std::string_view key) const;
    bool empty() const { return entries_.empty(); }
    const std::vector<std::pair<std::string, SdkValue>>& entries() const { return entries_; }

private:
    std::vector<std::pair<std::string, SdkValue>> entries_;
};
