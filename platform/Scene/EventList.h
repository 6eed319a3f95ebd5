// EventList: calls bound in data (a button's clicks, an effect's completion, animation events)
// plus handlers added from code. Data form:
//   "onClick": [{"target": "hub", "component": "UIButton", "method": "Play"},
//               {"target": "pop", "component": "PopUp", "method": "Show", "argument": 2}]
// An argument is a number, a flag, a text, {"object": "id"} (a scene object, by id or path) or
// {"asset": "path"} (a template).
// The method must be registered on the component type (TypeBuilder::Method).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/Core/Delegate.h"
#include "platform/Core/EventArgument.h"
#include "platform/Core/Object.h"
#include "platform/Scene/SerializerFwd.h"

class GameObject;

struct PersistentCall {
    Ref<GameObject> target;
    std::string component;
    std::string method;
    EventArgument argument;
};

class EventList {
public:
    std::vector<PersistentCall> calls;

    // The bound calls first, in order, then the handlers added from code. A call whose target is
    // gone or lacks the component or method logs an error and the rest still run.
    void Invoke() const;
    void AddListener(const void* key, std::function<void()> handler) {
        listeners_.Add(key, std::move(handler));
    }
    void RemoveListener(const void* key) { listeners_.Remove(key); }
    void RemoveAllListeners() { listeners_.Clear(); }
    int GetPersistentEventCount() const { return static_cast<int>(calls.size()); }
    int listenerCount() const { return listeners_.count(); }

private:
    Delegate<> listeners_;
};

template <>
struct Serializer<EventList> {
    static void Read(const nlohmann::json& j, EventList& out, ReadContext& ctx);
    static nlohmann::json Write(const EventList& list, WriteContext& ctx);
};
