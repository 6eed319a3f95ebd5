// AndroidJavaClass: a proxy of one Java class for static calls through the JavaBridge. Made for
// a call and released when it goes out of scope (or by Dispose), also when a call throws.
//
//   AndroidJavaClass share("quorvane.nativeactivity.NativeShare");
//   share.CallStatic<std::string>("shareImage", title, message, picture);
#pragma once

#include <string>
#include <type_traits>
#include <vector>

#include "platform/Services/JavaBridge.h"

class AndroidJavaClass {
public:
    // Throws JavaException when the bridge knows no such class.
    explicit AndroidJavaClass(std::string className);
    ~AndroidJavaClass();
    AndroidJavaClass(const AndroidJavaClass&) = delete;
    AndroidJavaClass& operator=(const AndroidJavaClass&) = delete;

    const std::string& className() const { return className_; }

    // Calls a static method with text arguments. R is void, bool or std::string; a result of
    // another kind, a released proxy and a failing call throw JavaException.
    template <class R = void, class... Args>
    R CallStatic(const std::string& method, const Args&... arguments) {
        static_assert((std::is_convertible_v<const Args&, std::string> && ...),
                      "the plug-in takes text arguments only");
        const JavaValue result = Call(method, {std::string(arguments)...});
        if constexpr (std::is_void_v<R>) {
            return;
        } else {
            static_assert(std::is_same_v<R, bool> || std::is_same_v<R, std::string>,
                          "results are booleans or texts");
            if (const R* value = std::get_if<R>(&result)) return *value;
            throw JavaException(className_ + "." + method + " returned " +
                                (std::is_same_v<R, bool> ? "no boolean" : "no text"));
        }
    }

    // Releases the proxy; later calls throw. Safe to call twice.
    void Dispose();

    // Proxies made and not yet released, for tests.
    static int liveProxies();

private:
    JavaValue Call(const std::string& method, const std::vector<std::string>& arguments);

    std::string className_;
    bool released_ = false;
};
