// The native plug-in's stand-in behind the Java bridge: the permission protocol in each setting,
// its replies as messages to "NativeActivity", and the share written to shared/.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>

#include "platform/Core/Application.h"
#include "platform/Core/Base64.h"
#include "platform/Core/SceneObjects.h"
#include "platform/Core/TempFolder.h"
#include "platform/Presentation/ImageConversion.h"
#include "platform/Presentation/Texture2D.h"
#include "platform/Scene/TypeRegistry.h"
#include "platform/Services/AndroidJavaClass.h"
#include "platform/Services/DesktopNativePlugin.h"
#include "platform/Services/ServiceSettings.h"
#include "support/EngineTest.h"

namespace {

constexpr const char* kStorage = "android.permission.WRITE_EXTERNAL_STORAGE";

// Stands in for the game object that hears the permission answers. Each handler appends its own
// word and the permission name, so one list holds both which answer came and in what order. The
// list is static, so it outlives the component and the engine and has to be cleared by hand before
// each scenario.
struct ReplyProbe : Component {
    static inline std::vector<std::string> heard;
    void Granted(const std::string& p) { heard.push_back("granted " + p); }
    void DeniedOnce(const std::string& p) { heard.push_back("once " + p); }
    void DeniedForever(const std::string& p) { heard.push_back("forever " + p); }
};
// A global object, so its constructor has bound these names before the first test runs. The
// strings are what a message carries; the C++ method names are free to differ, as they do here.
const RegisterComponent<ReplyProbe> registration("Test.ReplyProbe", 0, [](auto& t) {
    t.Method("_OnPermissionGranted", &ReplyProbe::Granted);
    t.Method("_OnPermissionDeniedOnce", &ReplyProbe::DeniedOnce);
    t.Method("_OnPermissionDeniedForever", &ReplyProbe::DeniedForever);
});

class DesktopNativePluginTest : public EngineTest {
protected:
    // The engine must be up before an object can be made. The probe sits on an object with the
    // very name the replies are sent to.
    void SetUp() override {
        EngineTest::SetUp();
        ReplyProbe::heard.clear();
        GameObject::Create("NativeActivity")->AddComponent<ReplyProbe>();
    }
    // Each helper makes its own proxy and drops it on return, so none adds to the live proxy count
    // that later tests expect to be zero.
    static bool Has() {
        AndroidJavaClass plugin(DesktopNativePlugin::kPermissionClass);
        return plugin.CallStatic<bool>("hasPermission", kStorage);
    }
    static bool DeniedForever() {
        AndroidJavaClass plugin(DesktopNativePlugin::kPermissionClass);
        return plugin.CallStatic<bool>("isPermissionDeniedForever", kStorage);
    }
    static void Request() {
        AndroidJavaClass plugin(DesktopNativePlugin::kPermissionClass);
        plugin.CallStatic("requestPermission", kStorage);
    }
    // A real PNG in Base64, because a share refuses bytes that are not one. One pixel is set; the
    // tests compare the encoded bytes and don't look at the picture.
    static std::string SmallPng() {
        Texture2D picture(3, 2, TextureFormat::RGB24, false);
        picture.SetPixel(2, 1, Color32(200, 10, 30, 255));
        return Base64::Encode(ImageConversion::EncodeToPNG(picture));
    }
};

TEST_F(DesktopNativePluginTest, EachPermissionSettingAnswersTwoRequestsItsOwnWay) {
    // One setting and what it should lead to: whether the permission is held before any request,
    // the replies to two requests in order, and the state after both.
    struct Case {
        const char* mode;
        bool heldAtFirst;
        std::vector<std::string> replies;
        bool heldAfter, deniedForeverAfter;
    };
    // The permission name is part of each expected text, so a reply that carries another
    // permission fails too.
    const std::string g = std::string("granted ") + kStorage, o = std::string("once ") + kStorage,
                      f = std::string("forever ") + kStorage;
    // Under denyOnce the first request is refused and the second granted, so the permission ends
    // up held. Under denyForever both requests get the same refusal and the forever flag stays
    // set. Under granted a request is still answered, though the permission was held from the
    // start.
    for (const Case& c :
         {Case{"granted", true, {g, g}, true, false}, Case{"ask", false, {g, g}, true, false},
          Case{"denyOnce", false, {o, g}, true, false},
          Case{"denyForever", false, {f, f}, false, true}}) {
        // Every case needs a fresh engine, or a permission granted in one case could still be held
        // in the next. The static list and the probe object are then set up again, as in SetUp.
        Restart();
        ReplyProbe::heard.clear();
        GameObject::Create("NativeActivity")->AddComponent<ReplyProbe>();
        ServiceSettings::Set("standIns.nativePlugin.permission", c.mode);
        EXPECT_EQ(Has(), c.heldAtFirst) << c.mode;
        Request();
        // A step is 0.125 s, so two steps leave the request pending and the third gives the answer
        // time to arrive.
        Step(2);  // 0.25 s
        EXPECT_TRUE(ReplyProbe::heard.empty()) << c.mode << ": the answer comes later";
        Step();  // 0.375 s
        // The second request is made after the first has had its three steps, and gets three of
        // its own, so the replies can be compared as an ordered list.
        Request();
        Step(3);
        EXPECT_EQ(ReplyProbe::heard, c.replies) << c.mode;
        EXPECT_EQ(Has(), c.heldAfter) << c.mode;
        EXPECT_EQ(DeniedForever(), c.deniedForeverAfter) << c.mode;
    }
}

TEST_F(DesktopNativePluginTest, AReplyWithNobodyNamedNativeActivityIsLost) {
    // Removed at once, not at the end of a frame, so the name is already gone when the reply is
    // due.
    DestroyImmediate(FindGameObject("NativeActivity"));
    Request();
    Step(3);
    EXPECT_TRUE(ReplyProbe::heard.empty());
    EXPECT_TRUE(
        Logged("native message _OnPermissionGranted: no active object named "
               "'NativeActivity'; the message is lost"));
}

TEST_F(DesktopNativePluginTest, ASharedPictureLandsInSharedWithItsTextsAndIsOpened) {
    const std::string picture = SmallPng();
    std::string result;
    {
        // The inner block ends the proxy's life before the live count is checked at the end of the
        // test.
        AndroidJavaClass share(DesktopNativePlugin::kShareClass);
        result = share.CallStatic<std::string>("shareImage", "#Title", "the message", picture);
        share.CallStatic<std::string>("shareImage", "#Title", "again", picture);
    }
    const auto folder = DesktopNativePlugin::sharedFolder();
    // The name is the clock's date and time to the second. The clock shows the same second for
    // both shares, which is why the second needs the suffix _2.
    const auto first = folder / "share_2026-03-14_09-26-53.png";
    EXPECT_EQ(result, first.string());
    std::ifstream png(first, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(png), {}};
    EXPECT_EQ(Base64::Decode(picture), std::vector<uint8_t>(bytes.begin(), bytes.end()));
    std::ifstream note(folder / "share_2026-03-14_09-26-53.txt");
    // Title and message each end with a newline. The text is read after the second share, whose
    // message was "again", so this also shows that the first note was not overwritten.
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(note), {}), "#Title\nthe message\n");
    EXPECT_TRUE(std::filesystem::exists(folder / "share_2026-03-14_09-26-53_2.png"))
        << "a second share in the same second gets its own name";
    EXPECT_TRUE(Logged("native_share: shared " + first.string()));
    // Stops the test here on a wrong count, since the next line indexes the list.
    ASSERT_EQ(Application::openedUrls().size(), 2u);
    EXPECT_EQ(Application::openedUrls()[0], "file://" + first.string());
    EXPECT_EQ(AndroidJavaClass::liveProxies(), 0);
}

TEST_F(DesktopNativePluginTest, BadCallsRaiseJavaExceptionsAndStillReleaseTheProxy) {
    EXPECT_THROW(AndroidJavaClass("quorvane.nativeactivity.Nothing"), JavaException);
    // Valid Base64 of a GIF signature: it decodes without error, so the refusal has to come from
    // looking at the bytes.
    const std::string gif = Base64::Encode(std::vector<uint8_t>{'G', 'I', 'F', '8', '9', 'a'});
    // The lambdas take auto&, which makes the proxy's type dependent; hence the word template
    // before CallStatic.
    const std::vector<std::pair<const char*, std::function<void(AndroidJavaClass&)>>> shares = {
        {"not Base64",
         [](auto& c) { c.template CallStatic<std::string>("shareImage", "t", "m", "%%%%"); }},
        {"not a PNG",
         [&](auto& c) { c.template CallStatic<std::string>("shareImage", "t", "m", gif); }},
        {"two arguments",
         [](auto& c) { c.template CallStatic<std::string>("shareImage", "t", "m"); }},
    };
    for (const auto& [why, call] : shares) {
        AndroidJavaClass share(DesktopNativePlugin::kShareClass);
        EXPECT_THROW(call(share), JavaException) << why;
    }
    // Caught by hand rather than with EXPECT_THROW because the text of the exception is checked as
    // well.
    try {
        AndroidJavaClass share(DesktopNativePlugin::kShareClass);
        share.CallStatic<std::string>("shareVideo", "t");
        ADD_FAILURE() << "an unknown method is a Java error";
    } catch (const JavaException& e) {
        EXPECT_NE(std::string(e.what()).find("NoSuchMethodError"), std::string::npos);
    }
    try {
        AndroidJavaClass plugin(DesktopNativePlugin::kPermissionClass);
        plugin.CallStatic<std::string>("hasPermission", kStorage);
        ADD_FAILURE() << "a boolean read as a text";
    } catch (const JavaException&) {
    }
    EXPECT_EQ(AndroidJavaClass::liveProxies(), 0);
    // A refused share must not even create the folder.
    EXPECT_FALSE(std::filesystem::exists(DesktopNativePlugin::sharedFolder()));
}

// shared/ is the game's own folder inside the data folder: whatever else stands under its name is
// named in a warning, the share fails, and nothing is written anywhere.
TEST_F(DesktopNativePluginTest, ALinkOrAFileInPlaceOfSharedFailsTheShareAndWritesNothing) {
    testutil::TempFolder outside;
    const auto folder = DesktopNativePlugin::sharedFolder();
    struct Planted {
        const char* what;
        std::function<void()> plant;
        const char* reason;
    };
    // The link to nothing is a case of its own because an existence check that follows links
    // reports it as absent, and a write through it could create "new" in the outside folder. The
    // plain file must stay last, as the check after the loop reads it.
    const Planted cases[] = {
        {"a link to a folder outside",
         [&] { std::filesystem::create_directory_symlink(outside.path(), folder); },
         "is a link, not a folder"},
        {"a link to nothing",
         [&] { std::filesystem::create_symlink(outside.path() / "new", folder); },
         "is a link, not a folder"},
        {"a plain file", [&] { std::ofstream(folder) << "mine"; }, "is a file, not a folder"}};
    for (const Planted& c : cases) {
        // Clears the previous case's plant, without which the next could not take the name.
        // Removing a link this way takes the link itself and leaves its target.
        std::filesystem::remove_all(folder);
        c.plant();
        // The first two cases expect the same warning, so without clearing the log the second
        // would pass on the first one's line.
        LogCapture::Clear();
        {
            AndroidJavaClass share(DesktopNativePlugin::kShareClass);
            try {
                share.CallStatic<std::string>("shareImage", "#Title", "the message", SmallPng());
                ADD_FAILURE() << c.what << ": the share reported success";
            } catch (const JavaException& e) {
                EXPECT_NE(std::string(e.what()).find("java.io.IOException"), std::string::npos)
                    << e.what();
            }
        }
        EXPECT_TRUE(Logged("native_share: " + folder.string() + ": " + c.reason)) << c.what;
        EXPECT_TRUE(std::filesystem::is_empty(outside.path())) << c.what;
        EXPECT_TRUE(Application::openedUrls().empty()) << c.what;
    }
    // The last case's file is still in place, and its text shows that the share did not write over
    // it.
    std::ifstream file(folder);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(file), {}), "mine");
    EXPECT_EQ(AndroidJavaClass::liveProxies(), 0);
}

}  // namespace
