/*
 * Reads JSON values into fields (number groups, rotations, colours, references and event calls)
 * and reports data that doesn't fit with its file and place. Plain values and assets are set at
 * once, while references to objects wait in ReadContext::Defer, because the object may come later
 * in the data. EventList::Invoke later runs the calls read here, finding component and method by
 * name each time. A separate static map holds the struct descriptions, by type.
 */
#include "platform/Scene/Serialization.h"

#include <map>

#include "platform/Core/GameObject.h"
#include "platform/Core/Log.h"
#include "platform/Scene/EventList.h"
#include "platform/Scene/TypeRegistry.h"

namespace {
// Built on first use, so types can be added from static initialisers in other source files.
std::map<std::type_index, StructInfo>& Structs() {
    static std::map<std::type_index, StructInfo> structs;
    return structs;
}
}  // namespace

// Null when the type was not added. The pointer stays good as more types are added, because a map
// does not move its entries.
const StructInfo* FindStruct(std::type_index type) {
    auto it = Structs().find(type);
    return it == Structs().end() ? nullptr : &it->second;
}

// Adding a type again returns its existing entry with the new name; whatever else was filled in
// stays.
StructInfo& AddStruct(std::type_index type, std::string name) {
    StructInfo& info = Structs()[type];
    info.name = std::move(name);
    return info;
}

namespace platform::detail {

// Wording for the "got ..." part of error messages. The parser keeps the two number kinds apart: 2
// is "a whole number", 2.0 is "a number".
const char* JsonTypeName(const nlohmann::json& j) {
    switch (j.type()) {
        case nlohmann::json::value_t::null:
            return "null";
        case nlohmann::json::value_t::boolean:
            return "a boolean";
        case nlohmann::json::value_t::number_integer:
        case nlohmann::json::value_t::number_unsigned:
            return "a whole number";
        case nlohmann::json::value_t::number_float:
            return "a number";
        case nlohmann::json::value_t::string:
            return "a text";
        case nlohmann::json::value_t::array:
            return "a list";
        case nlohmann::json::value_t::object:
            return "an object";
        default:
            return "an unsupported value";
    }
}

// Accepts a list of exactly n numbers or an object with named components. Both out and names must
// have room for n entries.
void ReadFloats(const nlohmann::json& j, float* out, int n, const char* const* names,
                ReadContext& ctx) {
    if (j.is_array()) {
        if (static_cast<int>(j.size()) != n)
            ctx.Fail("expected " + std::to_string(n) + " numbers, got " + std::to_string(j.size()));
        for (int i = 0; i < n; ++i) {
            ReadContext::Scope scope(ctx, static_cast<size_t>(i));
            Serializer<float>::Read(j[static_cast<size_t>(i)], out[i], ctx);
        }
        return;
    }
    if (j.is_object()) {
        // Components that are not listed become 0 and do not keep their old value: {"y": 2} read
        // as x, y, z gives 0, 2, 0.
        for (int i = 0; i < n; ++i) out[i] = 0;
        for (auto& [key, value] : j.items()) {
            int index = -1;
            for (int i = 0; i < n; ++i)
                if (key == names[i]) index = i;
            ReadContext::Scope scope(ctx, key);
            // Fail has to leave by throwing, since the next line would otherwise index with -1.
            if (index < 0) ctx.Fail("unknown component name");
            Serializer<float>::Read(value, out[index], ctx);
        }
        return;
    }
    ctx.Fail("expected a list of " + std::to_string(n) + " numbers, got " + JsonTypeName(j));
}

// pick turns an object into what the field wants, itself or one of its components, and returns
// null when it has none. assign stores the result, at once for assets and after reading for
// objects and copies.
void ReadReference(const nlohmann::json& j, ReadContext& ctx, std::type_index type,
                   std::function<Object*(GameObject*)> pick, std::function<void(Object*)> assign,
                   const char* typeName, bool isComponent) {
    // Null does not call assign, so the field keeps the value it had.
    if (j.is_null()) return;
    // Copied now because the deferred steps run when the scopes that make up the path have already
    // closed.
    const std::string file = ctx.file;
    const std::string path = ctx.Path();
    const std::string wanted = Demangle(typeName);
    if (j.is_string()) {
        if (!ctx.findObject) ctx.Fail("object references are not allowed here");
        auto find = ctx.findObject;
        std::string id = j.get<std::string>();
        // Captures by value, as the locals are gone when this runs. Whatever assign writes to must
        // still be at the same address then.
        ctx.Defer([=] {
            GameObject* g = find(id);
            if (!g) ReadContext::FailAt(file, path, "no object with id '" + id + "'");
            Object* o = pick(g);
            if (!o) ReadContext::FailAt(file, path, "object '" + id + "' has no " + wanted);
            assign(o);
        });
        return;
    }
    if (j.is_object() && j.contains("asset")) {
        // The size test refuses extra keys beside "asset".
        if (j.size() != 1 || !j["asset"].is_string()) ctx.Fail("expected {\"asset\": \"path\"}");
        if (!ctx.loadAsset) ctx.Fail("asset references are not allowed here");
        std::string assetPath = j["asset"].get<std::string>();
        // A component reference names a template and takes the component from its root; any
        // other asset loads with its own type.
        Object* asset =
            ctx.loadAsset(assetPath, isComponent ? std::type_index(typeid(void)) : type);
        if (!asset) ctx.Fail("asset '" + assetPath + "' not found");
        // A template arrives as its root object and goes through pick, so a component field gets
        // the component on that root. Other assets are assigned as they are.
        if (auto* g = dynamic_cast<GameObject*>(asset)) {
            Object* o = pick(g);
            if (!o) ctx.Fail("template '" + assetPath + "' has no " + wanted);
            asset = o;
        }
        assign(asset);
        return;
    }
    // Tokens found in copied trees. They wait like ids do, because the object at the named
    // position may not have been made yet.
    if (j.is_object() && (j.contains("$obj") || j.contains("$comp") || j.contains("$ext"))) {
        if (!ctx.findCopied) ctx.Fail("copy references are not allowed here");
        auto find = ctx.findCopied;
        nlohmann::json token = j;
        ctx.Defer([=] {
            Object* o = find(token);
            if (!o) ReadContext::FailAt(file, path, "copied reference not found");
            assign(o);
        });
        return;
    }
    ctx.Fail(std::string("expected an object id, {\"asset\": path} or null, got ") +
             JsonTypeName(j));
}

}  // namespace platform::detail

void Serializer<Quaternion>::Read(const nlohmann::json& j, Quaternion& q, ReadContext& ctx) {
    // Four numbers are a quaternion; anything else must fit three Euler angles.
    if (j.is_array() && j.size() == 4) {
        static const char* const names[] = {"x", "y", "z", "w"};
        float f[4];
        platform::detail::ReadFloats(j, f, 4, names, ctx);
        // Typed numbers need not have length one: [0, 0, 0, 2] becomes [0, 0, 0, 1].
        q = Quaternion::Normalize(Quaternion(f[0], f[1], f[2], f[3]));
        return;
    }
    static const char* const names[] = {"x", "y", "z"};
    float f[3];
    // The named form lands here too: {"y": 90} gives the angles 0, 90, 0, while a "w" key is
    // refused as an unknown component name.
    platform::detail::ReadFloats(j, f, 3, names, ctx);
    q = Quaternion::Euler(f[0], f[1], f[2]);
}

// Takes a text, three numbers with alpha set to 1, four numbers, or named components.
void Serializer<Color>::Read(const nlohmann::json& j, Color& c, ReadContext& ctx) {
    if (j.is_string()) {
        if (!ParseHtmlColor(j.get<std::string>(), c))
            ctx.Fail("not a colour: '" + j.get<std::string>() + "'");
        return;
    }
    if (j.is_array() && j.size() == 3) {
        static const char* const names[] = {"r", "g", "b"};
        float f[3];
        platform::detail::ReadFloats(j, f, 3, names, ctx);
        c = Color(f[0], f[1], f[2], 1);
        return;
    }
    static const char* const names[] = {"r", "g", "b", "a"};
    float f[4] = {0, 0, 0, 1};
    // Handled here and not by ReadFloats, which would set a missing alpha to 0: {"r": 1} gives 1,
    // 0, 0 with alpha 1.
    if (j.is_object()) {
        f[3] = 1;
        for (auto& [key, value] : j.items()) {
            int index = -1;
            for (int i = 0; i < 4; ++i)
                if (key == names[i]) index = i;
            ReadContext::Scope scope(ctx, key);
            if (index < 0) ctx.Fail("unknown colour component");
            Serializer<float>::Read(value, f[index], ctx);
        }
    } else {
        platform::detail::ReadFloats(j, f, 4, names, ctx);
    }
    c = Color(f[0], f[1], f[2], f[3]);
}

// ---- EventList ------------------------------------------------------------------------------

void EventList::Invoke() const {
    // The calls from data run first, in listed order, and the listeners added in code after them.
    // A call that can't be made or that throws is logged, and the rest still run.
    for (const PersistentCall& call : calls) {
        GameObject* target = call.target.TryGet();
        if (!target) {
            Debug::LogError("event call " + call.component + "." + call.method +
                            ": the target object is gone");
            continue;
        }
        Component* c = target->GetComponentByTypeName(call.component);
        // A missing component, one without type information and an unknown method all end as a
        // null method and share one message.
        const MethodInfo* m = c && c->typeInfo() ? c->typeInfo()->FindMethod(call.method) : nullptr;
        if (!m) {
            Debug::LogError("event call " + call.component + "." + call.method + " on '" +
                            target->name() + "': no such component or method");
            continue;
        }
        try {
            m->invoke(*c, call.argument);
        } catch (const std::exception& e) {
            Debug::LogError("event call " + call.component + "." + call.method + " on '" +
                            target->name() + "' failed: " + e.what());
        } catch (...) {
            Debug::LogError("event call " + call.component + "." + call.method + " on '" +
                            target->name() + "' failed: unknown exception");
        }
    }
    listeners_.Invoke();
}

// Component type and method are checked against the registry now, so a misspelt name fails the
// load. Whether the target really has that component is found out in Invoke.
void Serializer<EventList>::Read(const nlohmann::json& j, EventList& out, ReadContext& ctx) {
    if (!j.is_array())
        ctx.Fail(std::string("expected a list of calls, got ") + platform::detail::JsonTypeName(j));
    // Resizing alone would keep the old elements with their old arguments. The new data replaces
    // the whole list.
    out.calls.clear();
    // Full size at once, because deferred references keep addresses of these elements; growing one
    // by one could move them. The list must not be resized before the references are resolved.
    out.calls.resize(j.size());
    for (size_t i = 0; i < j.size(); ++i) {
        ReadContext::Scope scope(ctx, i);
        const nlohmann::json& e = j[i];
        PersistentCall& call = out.calls[i];
        if (!e.is_object()) ctx.Fail("expected a call object");
        for (auto& [key, value] : e.items())
            if (key != "target" && key != "component" && key != "method" && key != "argument") {
                ReadContext::Scope inner(ctx, key);
                ctx.Fail("unknown key of an event call");
            }
        if (!e.contains("target") || !e.contains("component") || !e.contains("method"))
            ctx.Fail("an event call needs target, component and method");
        {
            ReadContext::Scope inner(ctx, "component");
            Serializer<std::string>::Read(e["component"], call.component, ctx);
        }
        {
            ReadContext::Scope inner(ctx, "method");
            Serializer<std::string>::Read(e["method"], call.method, ctx);
        }
        const TypeInfo* type = TypeRegistry::Find(call.component);
        if (!type) {
            ReadContext::Scope inner(ctx, "component");
            ctx.Fail("unknown component type '" + call.component + "'");
        }
        const MethodInfo* method = type->FindMethod(call.method);
        if (!method) {
            ReadContext::Scope inner(ctx, "method");
            ctx.Fail(call.component + " has no bindable method '" + call.method + "'");
        }
        {
            ReadContext::Scope inner(ctx, "target");
            Serializer<Ref<GameObject>>::Read(e["target"], call.target, ctx);
        }
        // Without this key the call keeps its empty argument.
        if (e.contains("argument")) {
            ReadContext::Scope inner(ctx, "argument");
            const nlohmann::json& a = e["argument"];
            // The whole-number test must come before the general one, which accepts whole numbers
            // too: 2 is stored as an int and 2.0 as a float.
            if (a.is_boolean())
                call.argument = a.get<bool>();
            else if (a.is_number_integer())
                call.argument = a.get<int>();
            else if (a.is_number())
                call.argument = a.get<float>();
            else if (a.is_string())
                call.argument = a.get<std::string>();
            else if (a.is_object()) {
                Ref<GameObject> ref;
                // The deferred assignment runs after this loop has moved on, so it captures a
                // pointer to the element in out.calls.
                auto* slot = &call;
                // {"object": "id"} names a scene object; {"asset": "path"} a template.
                const bool sceneObject = a.size() == 1 && a.contains("object");
                // For {"object": "pinA"} the inner "pinA" is passed on as an id; an asset or a
                // copy token goes in whole. With {"object": null} nothing is assigned and the
                // argument stays empty.
                platform::detail::ReadReference(
                    sceneObject ? a["object"] : a, ctx, typeid(GameObject),
                    [](GameObject* g) -> Object* { return g; },
                    [slot](Object* o) { slot->argument = Ref<Object>(o); },
                    typeid(GameObject).name());
            } else
                ctx.Fail("unsupported argument");
        }
    }
}

nlohmann::json Serializer<EventList>::Write(const EventList& list, WriteContext& ctx) {
    // Starts as a list, so an event without calls is written as [] and not as null, which Read
    // refuses. Listeners added in code are not written.
    nlohmann::json j = nlohmann::json::array();
    for (const PersistentCall& call : list.calls) {
        nlohmann::json e;
        e["target"] = Serializer<Ref<GameObject>>::Write(call.target, ctx);
        e["component"] = call.component;
        e["method"] = call.method;
        std::visit(
            [&](auto& v) {
                using V = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<V, Ref<Object>>) {
                    // An empty reference, or a context that can't write references, leaves the key
                    // out, and the call reads back without an argument.
                    if (v && ctx.refToken) {
                        nlohmann::json token = ctx.refToken(v.TryGet());
                        // A bare text would read back as a text argument.
                        e["argument"] =
                            token.is_string() ? nlohmann::json{{"object", token}} : token;
                    }
                } else if constexpr (!std::is_same_v<V, std::monostate>) {
                    // Each kind keeps its JSON type, so a float 2 is written as 2.0 and reads back
                    // as a float, not an int.
                    e["argument"] = v;
                }
            },
            call.argument);
        j.push_back(e);
    }
    return j;
}
