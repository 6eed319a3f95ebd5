// The connectivity test reads its page and time-out from the settings and answers true only
// when the page opens; tests run it against a server on 127.0.0.1.
#include <gtest/gtest.h>

#include "Components/Helper/CNetwork.h"
#include "support/EngineTest.h"
#include "support/LocalHttpServer.h"

namespace {

using testutil::LocalHttpServer;

// Writes a settings file into a temporary asset folder, then asks for connectivity and compares
// the answer. Pages come from a local server that also records the requests it received. Tests
// change the file between calls, so the settings must be read again on each call and not cached.
class CNetworkTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        UseTempAssets();
    }
    // The address goes into the JSON text unescaped, so it must not contain quotes or backslashes.
    void Settings(const std::string& url, double timeout = 5) {
        WriteAsset("Settings/network.json", R"({"connectivity": {"url": ")" + url +
                                                R"(", "timeoutSeconds": )" +
                                                std::to_string(timeout) + "}}");
    }
};

TEST_F(CNetworkTest, TrueWhenTheConfiguredPageOpens) {
    LocalHttpServer server;
    server.Answer("/generate_204", {204, "", "", false});
    Settings(server.Url("/generate_204"));
    EXPECT_TRUE(CNetwork::HasInternet());
    EXPECT_EQ(server.Requests(), std::vector<std::string>{"GET /generate_204 HTTP/1.1"});
}

// Three failures give the same answer: a 503 status, a port that refuses the connection, and a
// page that does not answer within the limit. The limit of 0.25 s keeps the last one short.
TEST_F(CNetworkTest, FalseOnAnErrorStatusARefusedPortOrATimeOut) {
    LocalHttpServer server;
    server.Answer("/down", {503, "maintenance", "", false});
    server.Answer("/silent", {200, "", "", true});
    Settings(server.Url("/down"));
    EXPECT_FALSE(CNetwork::HasInternet());
    Settings("http://127.0.0.1:" + std::to_string(LocalHttpServer::RefusingPort()) + "/");
    EXPECT_FALSE(CNetwork::HasInternet());
    Settings(server.Url("/silent"), 0.25);
    EXPECT_FALSE(CNetwork::HasInternet());
}

// A missing file, an address that is a number and text that is not JSON are treated alike. Each
// call logs the warning again, hence the count of 3.
TEST_F(CNetworkTest, FalseWithAWarningWhenNoAddressIsSet) {
    EXPECT_FALSE(CNetwork::HasInternet());
    EXPECT_TRUE(Logged("CNetwork: no connectivity address in "));
    WriteAsset("Settings/network.json", R"({"connectivity": {"url": 5}})");
    EXPECT_FALSE(CNetwork::HasInternet());
    WriteAsset("Settings/network.json", "not json");
    EXPECT_FALSE(CNetwork::HasInternet());
    EXPECT_EQ(LoggedCount("CNetwork: no connectivity address in "), 3);
}

}  // namespace
