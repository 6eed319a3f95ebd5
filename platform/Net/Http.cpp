/*
 * Runs one blocking GET through libcurl and reports the outcome as an HttpResponse. Get turns away
 * other schemes before curl is touched, makes sure curl is initialised, then configures a fresh
 * handle for the request. While curl_easy_perform runs, curl passes the body piece by piece to
 * Keep, which gathers it in a Transfer on Get's stack and ends the transfer at the size cap. Get
 * then tells a page, an HTTP error and a transport error apart.
 */
#include "platform/Net/Http.h"

#include <curl/curl.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <mutex>

namespace {

constexpr long kMaxRedirects = 5;

struct Transfer {
    std::string body;
    std::size_t maxBytes = 0;
    // Tells Get that a write error was Keep's own doing and not a failure.
    bool truncated = false;
};

// Keeps up to maxBytes; returning less than offered ends the transfer, which is how a long page
// stops being read.
std::size_t Keep(char* data, std::size_t size, std::size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const std::size_t bytes = size * count;
    // The min keeps the unsigned subtraction from wrapping. With a cap of 65536 and 60000 bytes
    // held, a piece of 16384 finds room for 5536, which are kept before the transfer ends.
    const std::size_t room = t->maxBytes - std::min(t->maxBytes, t->body.size());
    if (bytes > room) {
        t->body.append(data, room);
        t->truncated = true;
        return 0;
    }
    t->body.append(data, bytes);
    return bytes;
}

// The environment's no-proxy list (which setting CURLOPT_NOPROXY replaces) plus loopback.
std::string NoProxy() {
    std::string list = "localhost,127.0.0.1,::1";
    for (const char* name : {"no_proxy", "NO_PROXY"})
        if (const char* value = std::getenv(name); value && *value) return list + "," + value;
    return list;
}

// Threads that make their first request together wait here until one of them has initialised curl.
void InitOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

}  // namespace

HttpResponse Http::Get(const HttpRequest& request) {
    HttpResponse response;
    if (request.url.rfind("http://", 0) != 0 && request.url.rfind("https://", 0) != 0) {
        response.error = "not an http or https address: " + request.url;
        return response;
    }
    InitOnce();
    std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(), curl_easy_cleanup);
    if (!curl) {
        response.error = "the HTTP client could not be created";
        return response;
    }
    Transfer transfer;
    transfer.maxBytes = request.maxBodyBytes;
    // Clamped while still a double: converting a huge or non-finite one to long is undefined.
    constexpr double kMaxTimeoutMs = 24.0 * 3600 * 1000;
    // 5 seconds become 5000 ms; zero, negative and NaN become 1 ms, because curl reads 0 as no
    // time limit.
    const double wantedMs = request.timeoutSeconds * 1000;
    const long timeoutMs =
        std::isnan(wantedMs) ? 1L : static_cast<long>(std::clamp(wantedMs, 1.0, kMaxTimeoutMs));
    char errorText[CURL_ERROR_SIZE] = {};
    CURL* c = curl.get();
    curl_easy_setopt(c, CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
    // Redirects are limited too, so a page cannot lead the request to another scheme.
    curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(c, CURLOPT_MAXREDIRS, kMaxRedirects);
    curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, timeoutMs);
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, timeoutMs);
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);  // time-outs without SIGALRM, safe beside threads
    curl_easy_setopt(c, CURLOPT_NOPROXY, NoProxy().c_str());
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, Keep);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &transfer);
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, errorText);

    const CURLcode result = curl_easy_perform(c);
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &response.status);
    const bool success = response.status >= 200 && response.status < 300;
    response.body = std::move(transfer.body);
    // A page cut at the cap ends with CURLE_WRITE_ERROR but is still judged by its status.
    if (result == CURLE_OK || (result == CURLE_WRITE_ERROR && transfer.truncated)) {
        response.opened = success;
        if (!success) response.error = "HTTP status " + std::to_string(response.status);
    } else {
        response.error = errorText[0] ? errorText : curl_easy_strerror(result);
    }
    return response;
}
