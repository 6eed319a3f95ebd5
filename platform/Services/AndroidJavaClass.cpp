/*
 * Checks the class name with the bridge when a proxy is made, then forwards static calls until its
 * release.
 */
#include "platform/Services/AndroidJavaClass.h"

namespace {
int live = 0;
}  // namespace

AndroidJavaClass::AndroidJavaClass(std::string className) : className_(std::move(className)) {
    if (!JavaBridge::Current().HasClass(className_))
        throw JavaException("java.lang.ClassNotFoundException: " + className_);
    // Counted after the check: a constructor that throws gets no destructor call, so nothing would
    // count it down again.
    ++live;
}

AndroidJavaClass::~AndroidJavaClass() {
    Dispose();
}

void AndroidJavaClass::Dispose() {
    if (released_) return;
    released_ = true;
    --live;
}

int AndroidJavaClass::liveProxies() {
    return live;
}

JavaValue AndroidJavaClass::Call(const std::string& method,
                                 const std::vector<std::string>& arguments) {
    if (released_) throw JavaException(className_ + " was released before calling " + method);
    return JavaBridge::Current().CallStatic(className_, method, arguments);
}
