/*
 * Gives each object an id and a shared life token that its destructor marks dead, so a handle
 * holding the token can still test it after the object is freed.
 */
#include "platform/Core/Object.h"

#include <cxxabi.h>

#include <cstdlib>

namespace platform::detail {
std::string Demangle(const char* mangled) {
    int status = 0;
    char* text = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string result = (status == 0 && text) ? text : mangled;
    // __cxa_demangle allocates with malloc; on failure text is null, which free accepts.
    std::free(text);
    return result;
}

void MarkObjectDead(Object& object) {
    object.MarkDead();
}
}  // namespace platform::detail

namespace {
uint64_t nextInstanceId = 1;
std::size_t liveObjects = 0;
}  // namespace

Object::Object() : life_(std::make_shared<platform::detail::Life>()), id_(nextInstanceId++) {
    ++liveObjects;
}

Object::~Object() {
    life_->alive = false;
    --liveObjects;
}

std::size_t Object::liveCount() {
    return liveObjects;
}

std::string Object::TypeName() const {
    return platform::detail::Demangle(typeid(*this).name());
}
