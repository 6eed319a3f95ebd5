// CNetwork: whether the internet can be reached, by opening a known web page.
//
// The page and the time-out are settings in Settings/network.json of the assets folder:
//   {"connectivity": {"url": "http://...", "timeoutSeconds": 5}}
// read at every call. Without a readable address the answer is false (with a warning).
#pragma once

class CNetwork {
public:
    static constexpr double kDefaultTimeoutSeconds = 5;

    // Blocks the calling thread until the page answers, fails or the time-out passes; true only
    // when it opened with a success status. Never throws.
    static bool HasInternet();
};
