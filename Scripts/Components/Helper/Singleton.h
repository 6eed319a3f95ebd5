// Singleton<T>: a base for a component of which one is expected in the loaded scenes. Instance
// finds it on first use and keeps it until it is destroyed; then the next read searches again.
//
//   class Compass : public Singleton<Compass> { ... };
//   if (Compass* c = Compass::Instance()) c->Point();
//
// It never creates, removes or keeps an instance across scene loads; a subclass that needs that
// adds it.
#pragma once

#include <string>

#include "platform/Core/Component.h"
#include "platform/Core/Log.h"
#include "platform/Core/RunState.h"
#include "platform/Core/SceneObjects.h"

template <class T>
class Singleton : public Component {
public:
    // The kept instance, or the first live component of type T on an active object of a loaded
    // scene. Without one: nullptr, and one log line per read.
    static T* Instance() {
        if (!instance) {
            if (T* found = FindObjectOfType<T>()) instance.Claim(found);
        }
        if (!instance)
            Debug::Log("An instance of " + platform::detail::Demangle(typeid(T).name()) +
                       " is needed in the scene, but there is none.");
        return instance.TryGet();
    }

private:
    // Claimed only by the search above, and only while empty.
    static inline StaticInstance<T, InstanceClaim::NewestWins> instance;
};
