// The HTTP client against a server on 127.0.0.1 that the test runs itself: statuses, redirects,
// the body cap, a refused port, a server that never answers, addresses of other schemes.
#include <gtest/gtest.h>

#include <limits>

#include "platform/Net/Http.h"
#include "support/LocalHttpServer.h"

namespace {

using testutil::LocalHttpServer;

// Each path gets a canned answer, while "/missing" gets none and relies on the server's own 404
// with "not here". "/moved" leads to "/ok", so its row expects the final 200 and "hello". "/loop"
// points at itself, so Get must stop following at some point, fail, and still report the 302.
TEST(HttpTest, OpenedOnlyWithASuccessStatus) {
    LocalHttpServer server;
    server.Answer("/ok", {200, "hello", "", false});
    server.Answer("/empty", {204, "", "", false});
    server.Answer("/broken", {500, "oops", "", false});
    server.Answer("/moved", {302, "", "Location: /ok\r\n", false});
    server.Answer("/loop", {302, "", "Location: /loop\r\n", false});
    struct Case {
        const char* path;
        bool opened;
        long status;
        const char* body;
    };
    for (const Case& c :
         {Case{"/ok", true, 200, "hello"}, Case{"/empty", true, 204, ""},
          Case{"/missing", false, 404, "not here"}, Case{"/broken", false, 500, "oops"},
          Case{"/moved", true, 200, "hello"}, Case{"/loop", false, 302, ""}}) {
        const HttpResponse r = Http::Get({server.Url(c.path), 5, 1024});
        EXPECT_EQ(r.opened, c.opened) << c.path << ": " << r.error;
        EXPECT_EQ(r.status, c.status) << c.path;
        EXPECT_EQ(r.body, c.body) << c.path;
        // The error text is empty exactly when the request opened, so 404 and 500 carry both a
        // body and an error.
        EXPECT_EQ(r.error.empty(), c.opened) << c.path;
    }
    EXPECT_EQ(server.Requests().front(), "GET /ok HTTP/1.1");
}

TEST(HttpTest, ALongBodyIsCutAtTheCapAndStillCountsAsOpened) {
    LocalHttpServer server;
    // 100,000 bytes against a cap of 10 leave the first 10. Reaching the cap is a normal end, not
    // a failure, and that holds for a cap of 0 too.
    server.Answer("/long", {200, std::string(100'000, 'x'), "", false});
    const HttpResponse r = Http::Get({server.Url("/long"), 5, 10});
    EXPECT_TRUE(r.opened) << r.error;
    EXPECT_EQ(r.body, std::string(10, 'x'));
    EXPECT_TRUE(Http::Get({server.Url("/long"), 5, 0}).opened);
}

TEST(HttpTest, FailuresAreReportedNotThrown) {
    const HttpResponse refused = Http::Get(
        {"http://127.0.0.1:" + std::to_string(LocalHttpServer::RefusingPort()) + "/", 5, 1024});
    EXPECT_FALSE(refused.opened);
    // No HTTP answer ever arrived, so the status stays 0.
    EXPECT_EQ(refused.status, 0);
    EXPECT_FALSE(refused.error.empty());

    LocalHttpServer server;
    server.Answer("/silent", {200, "", "", true});
    const HttpResponse late = Http::Get({server.Url("/silent"), 0.25, 1024});
    EXPECT_FALSE(late.opened) << "the time-out ends the request";
    EXPECT_FALSE(late.error.empty());

    // The last two addresses have no scheme at all and must be refused like the foreign ones, not
    // completed to http.
    for (const char* url : {"file:///etc/hostname", "ftp://127.0.0.1/", "", "127.0.0.1"}) {
        const HttpResponse r = Http::Get({url, 5, 1024});
        EXPECT_FALSE(r.opened) << url;
        EXPECT_FALSE(r.error.empty()) << url;
    }
    EXPECT_TRUE(server.Requests().size() == 1u) << "only the silent request reached the server";
}

TEST(HttpTest, ATimeOutBeyondADayWaitsForASlowAnswerAsADayWould) {
    LocalHttpServer server;
    server.Answer("/slow", {200, "late", "", false, 150});
    // 1e6 seconds is about 11.6 days. 1e30 and above fit no 64-bit integer, and converting such a
    // double directly is undefined, so the time-out has to be limited first. One that turned into
    // zero or a tiny number would end the request before the delayed answer.
    for (const double seconds : {1e6, 1e30, 1e300, std::numeric_limits<double>::infinity()}) {
        const HttpResponse r = Http::Get({server.Url("/slow"), seconds, 1024});
        EXPECT_TRUE(r.opened) << seconds << " s: " << r.error;
        EXPECT_EQ(r.body, "late") << seconds << " s";
    }
}

}  // namespace
