// Reading and writing field values as JSON: the one mechanism behind scene data, templates,
// Instantiate and the field copy. Each value type has a Serializer<T> with
//   static void Read(const nlohmann::json&, T&, ReadContext&);   // ctx.Fail(...) on bad data
//   static nlohmann::json Write(const T&, WriteContext&);
// Provided here: bool, integers, float, double, text, enumerations (a number, or a name when
// EnumNames<E> is specialised, platform/Scene/EnumNames.h), the maths types, std::vector,
// std::array, Ref<T> and plain structs registered with RegisterStruct. A type's own Serializer can
// be declared with platform/Scene/SerializerFwd.h alone.
//
// References in data: "someId" names an object of the same file by its "id" ("someId/Child/Sub"
// walks down by child names); a Ref to a component type takes that object's first component of
// the type. {"asset": "Path/Inside/Resources"} names an asset. null leaves the reference empty.
#pragma once

#include <array>
#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

#include "platform/Core/Component.h"
#include "platform/Core/Object.h"
#include "platform/Math/Color.h"
#include "platform/Math/Quaternion.h"
#include "platform/Math/Vector2.h"
#include "platform/Math/Vector3.h"
#include "platform/Math/Vector4.h"
#include "platform/Scene/EnumNames.h"
#include "platform/Scene/SerializerFwd.h"

// Bad data: names the file and the JSON path (a JSON pointer such as /objects/3/components/0).
class DataError : public std::runtime_error {
public:
    DataError(std::string file, std::string path, const std::string& message)
        : std::runtime_error(file + ": " + (path.empty() ? "/" : path) + ": " + message),
          file_(std::move(file)),
          path_(std::move(path)) {}
    const std::string& file() const { return file_; }
    const std::string& path() const { return path_; }

private:
    std::string file_, path_;
};

class ReadContext {
public:
    std::string file;

    // Lookups the reader provides. Each may be empty.
    std::function<GameObject*(const std::string& id)> findObject;
    std::function<Object*(const nlohmann::json& token)> findCopied;  // {"$obj"|"$comp"|"$ext"}
    std::function<Object*(const std::string& path, std::type_index type)> loadAsset;

    class Scope {
    public:
        Scope(ReadContext& ctx, std::string segment) : ctx_(ctx) {
            ctx_.path_.push_back(std::move(segment));
        }
        Scope(ReadContext& ctx, size_t index) : Scope(ctx, std::to_string(index)) {}
        ~Scope() { ctx_.path_.pop_back(); }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        ReadContext& ctx_;
    };

    std::string Path() const {
        std::string p;
        for (auto& s : path_) p += "/" + s;
        return p;
    }
    [[noreturn]] void Fail(const std::string& message) const {
        throw DataError(file, Path(), message);
    }

    // Runs `resolve` once every object of the file exists; a failure there names this path.
    void Defer(std::function<void()> resolve) { deferred_.push_back({Path(), std::move(resolve)}); }
    void RunDeferred() {
        auto pending = std::move(deferred_);
        deferred_.clear();
        for (auto& [path, resolve] : pending) {
            try {
                resolve();
            } catch (const DataError&) {
                throw;
            } catch (const std::exception& e) {
                throw DataError(file, path, e.what());
            }
        }
    }
    // For deferred lookups: fail with the path at which the reference was read.
    [[noreturn]] static void FailAt(const std::string& file, const std::string& path,
                                    const std::string& message) {
        throw DataError(file, path, message);
    }

private:
    std::vector<std::string> path_;
    std::vector<std::pair<std::string, std::function<void()>>> deferred_;
};

class WriteContext {
public:
    // Names a referenced object; the default names nothing (null).
    std::function<nlohmann::json(const Object*)> refToken;
};

namespace platform::detail {
GameObject* ObjectOf(Object* o);
Object* ComponentOf(GameObject* g, std::type_index type,
                    const std::function<Object*(GameObject*)>& pick);
const char* JsonTypeName(const nlohmann::json& j);
}  // namespace platform::detail

// Plain structs whose fields data sets (for example a list of material pairs).
struct StructInfo {
    std::string name;
    std::vector<
        std::pair<std::string, std::function<void(void*, const nlohmann::json&, ReadContext&)>>>
        readers;
    std::vector<std::pair<std::string, std::function<nlohmann::json(const void*, WriteContext&)>>>
        writers;
};
const StructInfo* FindStruct(std::type_index type);
StructInfo& AddStruct(std::type_index type, std::string name);

template <class T, class Enable>
struct Serializer {
    static void Read(const nlohmann::json& j, T& out, ReadContext& ctx) {
        if constexpr (std::is_enum_v<T>) {
            using U = std::underlying_type_t<T>;
            if constexpr (EnumNames<T>::defined) {
                if (j.is_string()) {
                    for (auto& [name, value] : EnumNames<T>::names())
                        if (name == j.get<std::string>()) {
                            out = static_cast<T>(value);
                            return;
                        }
                    ctx.Fail("unknown value '" + j.get<std::string>() + "'");
                }
            }
            if (!j.is_number_integer())
                ctx.Fail(std::string("expected an enumeration value, got ") +
                         platform::detail::JsonTypeName(j));
            out = static_cast<T>(j.get<U>());
        } else {
            const StructInfo* info = FindStruct(typeid(T));
            if (!info) ctx.Fail("no reader for this field's type");
            if (!j.is_object())
                ctx.Fail(std::string("expected an object, got ") +
                         platform::detail::JsonTypeName(j));
            for (auto& [key, value] : j.items()) {
                bool known = false;
                for (auto& [name, read] : info->readers) {
                    if (name != key) continue;
                    ReadContext::Scope scope(ctx, key);
                    read(&out, value, ctx);
                    known = true;
                }
                if (!known) {
                    ReadContext::Scope scope(ctx, key);
                    ctx.Fail("unknown field of " + info->name);
                }
            }
        }
    }
    static nlohmann::json Write(const T& value, WriteContext& ctx) {
        if constexpr (std::is_enum_v<T>) {
            if constexpr (EnumNames<T>::defined) {
                for (auto& [name, v] : EnumNames<T>::names())
                    if (v == static_cast<std::underlying_type_t<T>>(value))
                        return std::string(name);
            }
            return static_cast<std::underlying_type_t<T>>(value);
        } else {
            nlohmann::json j = nlohmann::json::object();
            if (const StructInfo* info = FindStruct(typeid(T)))
                for (auto& [name, write] : info->writers) j[name] = write(&value, ctx);
            return j;
        }
    }
};

template <class T>
class StructBuilder {
public:
    explicit StructBuilder(StructInfo& info) : info_(info) {}
    template <class M>
    StructBuilder& Field(std::string name, M T::*member) {
        info_.readers.emplace_back(name,
                                   [member](void* o, const nlohmann::json& j, ReadContext& ctx) {
                                       Serializer<M>::Read(j, static_cast<T*>(o)->*member, ctx);
                                   });
        info_.writers.emplace_back(name, [member](const void* o, WriteContext& ctx) {
            return Serializer<M>::Write(static_cast<const T*>(o)->*member, ctx);
        });
        return *this;
    }

private:
    StructInfo& info_;
};

template <class T>
struct RegisterStruct {
    RegisterStruct(std::string name, const std::function<void(StructBuilder<T>&)>& build) {
        StructBuilder<T> builder(AddStruct(typeid(T), std::move(name)));
        build(builder);
    }
};

template <>
struct Serializer<bool> {
    static void Read(const nlohmann::json& j, bool& out, ReadContext& ctx) {
        if (!j.is_boolean())
            ctx.Fail(std::string("expected true or false, got ") +
                     platform::detail::JsonTypeName(j));
        out = j.get<bool>();
    }
    static nlohmann::json Write(bool v, WriteContext&) { return v; }
};

template <class I>
struct Serializer<I, std::enable_if_t<std::is_integral_v<I> && !std::is_same_v<I, bool>>> {
    static void Read(const nlohmann::json& j, I& out, ReadContext& ctx) {
        if (!j.is_number_integer())
            ctx.Fail(std::string("expected a whole number, got ") +
                     platform::detail::JsonTypeName(j));
        if (j.is_number_unsigned()) {
            auto v = j.get<unsigned long long>();
            if (v > static_cast<unsigned long long>(std::numeric_limits<I>::max()))
                ctx.Fail("number out of range");
            out = static_cast<I>(v);
        } else {
            auto v = j.get<long long>();
            if (v < static_cast<long long>(std::numeric_limits<I>::min()) ||
                (v > 0 && static_cast<unsigned long long>(v) >
                              static_cast<unsigned long long>(std::numeric_limits<I>::max())))
                ctx.Fail("number out of range");
            out = static_cast<I>(v);
        }
    }
    static nlohmann::json Write(I v, WriteContext&) { return v; }
};

template <class F>
struct Serializer<F, std::enable_if_t<std::is_floating_point_v<F>>> {
    static void Read(const nlohmann::json& j, F& out, ReadContext& ctx) {
        if (!j.is_number())
            ctx.Fail(std::string("expected a number, got ") + platform::detail::JsonTypeName(j));
        out = j.get<F>();
        if (!std::isfinite(out)) ctx.Fail("number is not finite");
    }
    static nlohmann::json Write(F v, WriteContext&) { return v; }
};

template <>
struct Serializer<std::string> {
    static void Read(const nlohmann::json& j, std::string& out, ReadContext& ctx) {
        if (!j.is_string())
            ctx.Fail(std::string("expected a text, got ") + platform::detail::JsonTypeName(j));
        out = j.get<std::string>();
    }
    static nlohmann::json Write(const std::string& v, WriteContext&) { return v; }
};

namespace platform::detail {
// Reads [a, b, ...] of exactly n numbers, or an object with the given member names.
void ReadFloats(const nlohmann::json& j, float* out, int n, const char* const* names,
                ReadContext& ctx);
}  // namespace platform::detail

template <>
struct Serializer<Vector2> {
    static void Read(const nlohmann::json& j, Vector2& v, ReadContext& ctx) {
        static const char* const names[] = {"x", "y"};
        float f[2];
        platform::detail::ReadFloats(j, f, 2, names, ctx);
        v = Vector2(f[0], f[1]);
    }
    static nlohmann::json Write(const Vector2& v, WriteContext&) { return {v.x, v.y}; }
};

template <>
struct Serializer<Vector3> {
    static void Read(const nlohmann::json& j, Vector3& v, ReadContext& ctx) {
        static const char* const names[] = {"x", "y", "z"};
        float f[3];
        platform::detail::ReadFloats(j, f, 3, names, ctx);
        v = Vector3(f[0], f[1], f[2]);
    }
    static nlohmann::json Write(const Vector3& v, WriteContext&) { return {v.x, v.y, v.z}; }
};

template <>
struct Serializer<Vector4> {
    static void Read(const nlohmann::json& j, Vector4& v, ReadContext& ctx) {
        static const char* const names[] = {"x", "y", "z", "w"};
        float f[4];
        platform::detail::ReadFloats(j, f, 4, names, ctx);
        v = Vector4(f[0], f[1], f[2], f[3]);
    }
    static nlohmann::json Write(const Vector4& v, WriteContext&) { return {v.x, v.y, v.z, v.w}; }
};

// Euler degrees [x, y, z], or a quaternion [x, y, z, w].
template <>
struct Serializer<Quaternion> {
    static void Read(const nlohmann::json& j, Quaternion& q, ReadContext& ctx);
    static nlohmann::json Write(const Quaternion& q, WriteContext&) { return {q.x, q.y, q.z, q.w}; }
};

// [r, g, b] or [r, g, b, a] with components 0..1, or "#RRGGBB" / "#RRGGBBAA".
template <>
struct Serializer<Color> {
    static void Read(const nlohmann::json& j, Color& c, ReadContext& ctx);
    static nlohmann::json Write(const Color& c, WriteContext&) { return {c.r, c.g, c.b, c.a}; }
};

template <class T>
struct Serializer<std::vector<T>> {
    static void Read(const nlohmann::json& j, std::vector<T>& out, ReadContext& ctx) {
        if (!j.is_array())
            ctx.Fail(std::string("expected a list, got ") + platform::detail::JsonTypeName(j));
        // Sized first: deferred reference reads keep pointing at their element.
        out.clear();
        out.resize(j.size());
        for (size_t i = 0; i < j.size(); ++i) {
            ReadContext::Scope scope(ctx, i);
            Serializer<T>::Read(j[i], out[i], ctx);
        }
    }
    static nlohmann::json Write(const std::vector<T>& v, WriteContext& ctx) {
        nlohmann::json j = nlohmann::json::array();
        for (const T& e : v) j.push_back(Serializer<T>::Write(e, ctx));
        return j;
    }
};

template <class T, size_t N>
struct Serializer<std::array<T, N>> {
    static void Read(const nlohmann::json& j, std::array<T, N>& out, ReadContext& ctx) {
        if (!j.is_array() || j.size() > N)
            ctx.Fail("expected a list of at most " + std::to_string(N) + " entries");
        for (size_t i = 0; i < j.size(); ++i) {
            ReadContext::Scope scope(ctx, i);
            Serializer<T>::Read(j[i], out[i], ctx);
        }
    }
    static nlohmann::json Write(const std::array<T, N>& v, WriteContext& ctx) {
        nlohmann::json j = nlohmann::json::array();
        for (const T& e : v) j.push_back(Serializer<T>::Write(e, ctx));
        return j;
    }
};

namespace platform::detail {
// Resolves an object reference token for a Ref<T>; `pick` chooses what on the object is meant.
// `isComponent`: the reference names a component, so an asset reference means a template.
void ReadReference(const nlohmann::json& j, ReadContext& ctx, std::type_index type,
                   std::function<Object*(GameObject*)> pick, std::function<void(Object*)> assign,
                   const char* typeName, bool isComponent = false);
}  // namespace platform::detail

template <class T>
struct Serializer<Ref<T>> {
    static void Read(const nlohmann::json& j, Ref<T>& out, ReadContext& ctx) {
        out.Reset();
        Ref<T>* target = &out;
        platform::detail::ReadReference(
            j, ctx, typeid(T), [](GameObject* g) -> Object* { return Pick(g); },
            [target](Object* o) { *target = Ref<T>(dynamic_cast<T*>(o)); }, typeid(T).name(),
            IsComponent());
    }
    static nlohmann::json Write(const Ref<T>& ref, WriteContext& ctx) {
        if (!ref || !ctx.refToken) return nullptr;
        return ctx.refToken(ref.TryGet());
    }

private:
    static Object* Pick(GameObject* g);
    static bool IsComponent();
};

template <class T>
bool Serializer<Ref<T>>::IsComponent() {
    return std::is_base_of_v<Component, T>;
}

template <class T>
Object* Serializer<Ref<T>>::Pick(GameObject* g) {
    if constexpr (std::is_same_v<T, GameObject> || std::is_same_v<T, Object>) {
        return g;
    } else if constexpr (std::is_base_of_v<Component, T>) {
        return g->GetComponent<T>();
    } else {
        return nullptr;
    }
}
