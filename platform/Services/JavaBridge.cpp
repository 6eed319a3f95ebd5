/*
 * Holds the installed bridge, creating the desktop plug-in on first need, and delivers native
 * messages to scene objects. The run reset registered at start-up reaches a bridge only if one
 * exists.
 */
#include "platform/Services/JavaBridge.h"

#include "platform/Core/Log.h"
#include "platform/Core/RunState.h"
#include "platform/Core/SceneObjects.h"
#include "platform/Services/DesktopNativePlugin.h"

namespace {
std::unique_ptr<JavaBridge>& installed() {
    static std::unique_ptr<JavaBridge> bridge;
    return bridge;
}
}  // namespace

struct JavaBridgeReset {
    static void Run() {
        if (installed()) installed()->ResetRun();
    }
};

namespace {
const bool registered = [] {
    platform::RegisterRunReset(JavaBridgeReset::Run);
    return true;
}();
}  // namespace

JavaBridge& JavaBridge::Current() {
    if (!installed()) installed() = std::make_unique<DesktopNativePlugin>();
    return *installed();
}

// The former bridge is destroyed here, so a reference from Current must not be kept across this
// call.
void JavaBridge::Install(std::unique_ptr<JavaBridge> bridge) {
    installed() = std::move(bridge);
}

void JavaBridge::SendMessageToObject(const std::string& objectName, const std::string& method,
                                     const std::string& argument) {
    // Looked up at delivery, so a reply reaches whichever object bears the name by then.
    GameObject* target = FindGameObject(objectName);
    if (!target) {
        Debug::LogWarning("native message " + method + ": no active object named '" + objectName +
                          "'; the message is lost");
        return;
    }
    target->SendMessage(method, argument);
}
