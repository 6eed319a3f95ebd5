// Messages by method name, with and without a text argument: what reaches which receiver and
// what is reported.
#include <gtest/gtest.h>

#include "platform/Core/GameObject.h"
#include "platform/Scene/TypeRegistry.h"
#include "support/EngineTest.h"

namespace {

struct Receiver : Component {
    std::vector<std::string> heard;
    void Hear(const std::string& text) { heard.push_back("text:" + text); }
    void Ping() { heard.push_back("ping"); }
};
// SendMessage looks methods up by these strings. The type name and method name also appear in its
// reports, so the texts expected below depend on them.
const RegisterComponent<Receiver> registration("Test.MessageReceiver", 0, [](auto& t) {
    t.Method("Hear", &Receiver::Hear);
    t.Method("Ping", &Receiver::Ping);
});

class SendMessageTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        object = GameObject::Create("Bridge");
        // Two components of the same type on one object show that a message goes to each match and
        // does not stop at the first.
        first = object->AddComponent<Receiver>();
        second = object->AddComponent<Receiver>();
    }
    GameObject* object = nullptr;
    Receiver* first = nullptr;
    Receiver* second = nullptr;
};

TEST_F(SendMessageTest, ATextArgumentReachesEveryReceiverThatTakesOne) {
    object->SendMessage("Hear", "android.permission.CAMERA");
    object->SendMessage("Ping");
    // One list serves both receivers, and the order matters: the text message was sent first.
    const std::vector<std::string> expected{"text:android.permission.CAMERA", "ping"};
    EXPECT_EQ(first->heard, expected);
    EXPECT_EQ(second->heard, expected);
    EXPECT_EQ(LoggedCount("SendMessage"), 0);
}

TEST_F(SendMessageTest, MismatchesAndMissingReceiversAreReported) {
    object->SendMessage("Ping", "unexpected");
    EXPECT_TRUE(first->heard.empty()) << "a receiver without a parameter is not called";
    // One report per receiver, hence two. A method with the right name but the wrong parameters
    // still counts as a receiver, so the "no receiver" message stays out.
    EXPECT_EQ(LoggedCount("SendMessage Ping on 'Bridge': Test.MessageReceiver.Ping takes no "
                          "argument"),
              2);
    EXPECT_FALSE(Logged("has no receiver"));

    object->SendMessage("Nobody", "x");
    EXPECT_TRUE(Logged("SendMessage Nobody has no receiver on 'Bridge'"));
    // The earlier reports have to go, or the check for an empty log could not show that this
    // option silences both forms of the call.
    LogCapture::Clear();
    object->SendMessage("Nobody", "x", SendMessageOptions::DontRequireReceiver);
    object->SendMessage("Nobody", SendMessageOptions::DontRequireReceiver);
    EXPECT_TRUE(LogCapture::Lines().empty());
}

}  // namespace
