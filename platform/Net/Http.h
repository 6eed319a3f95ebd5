// Http: a blocking HTTP GET, the connectivity test's client. The only module that talks to
// libcurl.
#pragma once

#include <cstddef>
#include <string>

struct HttpRequest {
    std::string url;  // http:// or https:// only; other schemes fail without a connection
    // The whole request, connection and redirects included, ends after this many seconds.
    double timeoutSeconds = 5;
    // Bytes of the body kept; the rest is not read (the page counts as opened all the same).
    std::size_t maxBodyBytes = 64 * 1024;
};

struct HttpResponse {
    // The page was reached with a success status (2xx, after up to five redirects).
    bool opened = false;
    long status = 0;  // the last response's status; 0 without a response
    std::string body;
    std::string error;  // why it was not opened; empty when opened
};

struct Http {
    // Blocks the calling thread until the response, a failure or the time-out. Never throws.
    // Proxies come from the usual environment variables, except for loopback addresses.
    static HttpResponse Get(const HttpRequest& request);
};
