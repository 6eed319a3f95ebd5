// What the SDK stand-ins recorded in analytics.jsonl of the test's data folder.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/Services/SdkCallLog.h"

namespace test_support {

// Every line, parsed; a line that is not a JSON object fails the test.
inline std::vector<nlohmann::json> SdkCalls() {
    std::vector<nlohmann::json> calls;
    std::ifstream in(SdkCallLog::path());
    std::string line;
    while (std::getline(in, line)) {
        nlohmann::json call = nlohmann::json::parse(line, nullptr, false);
        EXPECT_TRUE(call.is_object()) << line;
        calls.push_back(call);
    }
    return calls;
}

// "sdk call" or "sdk call event" of each line, in order.
inline std::vector<std::string> SdkCallNames() {
    std::vector<std::string> names;
    for (const auto& c : SdkCalls()) {
        std::string name = c.value("sdk", "") + " " + c.value("call", "");
        if (c.contains("event") && c["event"].is_string())
            name += " " + c["event"].get<std::string>();
        names.push_back(name);
    }
    return names;
}

inline int CountSdkCalls(const std::string& name) {
    int n = 0;
    for (const auto& c : SdkCallNames()) n += c == name ? 1 : 0;
    return n;
}

}  // namespace test_support
