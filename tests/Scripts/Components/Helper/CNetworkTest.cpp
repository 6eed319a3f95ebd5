// The connectivity test reads its page and time-out from the settings and answers true only
// when the page opens; tests run it against a server on 127.0.0.1.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>

#include "Components/Helper/CNetwork.h"
#include "support/EngineTest.h"
#include "support/LocalHttpServer.h"

namespace {

using testutil::LocalHttpServer;

// Runs the connectivity check against a local server and a settings file in a temporary assets
// folder, so that no test needs a network. Each test writes the file, or leaves it missing or
// broken, and then asks for the answer. The settings are read anew on every call, which lets one
// test try several files in a row.
class CNetworkTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        UseTempAssets();
    }
    // The address goes into the JSON text as it is, so it must hold no quotes or backslashes. The
    // time-out is written with six decimals: 0.25 becomes 0.250000.
    void Settings(const std::string& url, double timeout = 5) {
        WriteAsset("Settings/network.json", R"({"connectivity": {"url": ")" + url +
                                                R"(", "timeoutSeconds": )" +
                                                std::to_string(timeout) + "}}");
    }
};

// An empty 204 answer is enough for true, and the recorded list shows that one call makes exactly
// one request.
TEST_F(CNetworkTest, TrueWhenTheConfiguredPageOpens) {
    LocalHttpServer server;
    server.Answer("/generate_204", {204, "", "", false});
    Settings(server.Url("/generate_204"));
    EXPECT_TRUE(CNetwork::HasInternet());
    EXPECT_EQ(server.Requests(), std::vector<std::string>{"GET /generate_204 HTTP/1.1"});
}

TEST_F(CNetworkTest, FalseOnAnErrorStatusARefusedPortOrATimeOut) {
    LocalHttpServer server;
    server.Answer("/down", {503, "maintenance", "", false});
    server.Answer("/silent", {200, "", "", true});
    Settings(server.Url("/down"));
    EXPECT_FALSE(CNetwork::HasInternet());
    Settings("http://127.0.0.1:" + std::to_string(LocalHttpServer::RefusingPort()) + "/");
    EXPECT_FALSE(CNetwork::HasInternet());
    // A short time-out, since the call blocks the test until it gives up.
    Settings(server.Url("/silent"), 0.25);
    EXPECT_FALSE(CNetwork::HasInternet());
}

// Missing file, address of the wrong type and text that is no JSON all end alike. The count of 3
// shows that the warning comes with each call and not just once.
TEST_F(CNetworkTest, FalseWithAWarningWhenNoAddressIsSet) {
    EXPECT_FALSE(CNetwork::HasInternet());
    EXPECT_TRUE(Logged("CNetwork: no connectivity address in "));
    WriteAsset("Settings/network.json", R"({"connectivity": {"url": 5}})");
    EXPECT_FALSE(CNetwork::HasInternet());
    WriteAsset("Settings/network.json", "not json");
    EXPECT_FALSE(CNetwork::HasInternet());
    EXPECT_EQ(LoggedCount("CNetwork: no connectivity address in "), 3);
}

// A settings file that is not a small plain JSON file is refused before anything is read from it:
// a pipe never hangs the test, and the warning says what stood there.
TEST_F(CNetworkTest, FalseWithAWarningNamingASettingsFileThatCannotBeRead) {
    const std::filesystem::path file = assetsDir / "Settings/network.json";
    struct Case {
        const char* what;
        std::function<void()> plant;
        const char* reason;
    };
    const Case cases[] = {
        {"a pipe", [&] { ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0); }, "is a pipe, not a file"},
        {"a folder", [&] { std::filesystem::create_directory(file); }, "is a folder, not a file"},
        {"nested too deep", [&] { WriteAsset("Settings/network.json", std::string(100000, '[')); },
         "is nested deeper than 256 levels"},
        {"too large",
         [&] {
             WriteAsset("Settings/network.json", "{}");
             // One byte over the limit of 16 × 1048576; growing the file avoids writing that much
             // text.
             std::filesystem::resize_file(file, (std::size_t{16} << 20) + 1);
         },
         "is larger than 16 MiB"}};
    for (const Case& c : cases) {
        // Clears whatever the case before planted, be it file, pipe or folder, then makes the
        // parent folder that mkfifo and create_directory need.
        std::filesystem::remove_all(file);
        std::filesystem::create_directories(file.parent_path());
        c.plant();
        EXPECT_FALSE(CNetwork::HasInternet()) << c.what;
        EXPECT_TRUE(Logged("CNetwork: no connectivity address in " + file.string() + " (" +
                           file.string() + ": " + c.reason + ")"))
            << c.what;
    }
}

}  // namespace
