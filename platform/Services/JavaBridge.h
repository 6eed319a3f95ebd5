// JavaBridge: what the engine's Android bridge offers the game: static calls into Java classes
// (the maker's native plug-in), and the way the plug-in answers: an engine message with one text
// argument to a scene object found by name. Calls run on the engine thread; a failing call
// raises JavaException to the caller. Swappable like the SDKs: the desktop stand-in of the
// plug-in (DesktopNativePlugin) unless a port installs its own.
#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

// A Java call's result: none (void), a boolean or a text.
using JavaValue = std::variant<std::monostate, bool, std::string>;

// A Java exception or a missing class or method, handed on to the caller.
class JavaException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class JavaBridge {
public:
    virtual ~JavaBridge() = default;

    static JavaBridge& Current();
    static void Install(std::unique_ptr<JavaBridge> bridge);

    virtual bool HasClass(const std::string& className) const = 0;
    // Calls the static method with text arguments. Throws JavaException.
    virtual JavaValue CallStatic(const std::string& className, const std::string& method,
                                 const std::vector<std::string>& arguments) = 0;

    // A message from the native side: `method` with one text argument on the components of the
    // first active scene object named `objectName`. Without such an object the message is lost
    // (logged as a warning), as on the phone.
    static void SendMessageToObject(const std::string& objectName, const std::string& method,
                                    const std::string& argument);

protected:
    // A fresh application (every Engine::Init).
    virtual void ResetRun() = 0;

private:
    friend struct JavaBridgeReset;
};
