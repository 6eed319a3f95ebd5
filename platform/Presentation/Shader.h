// Shader: how a material's surface is drawn. The renderer knows two kinds: opaque surfaces
// (written into the depth buffer, colour alpha ignored) and see-through ones (blended by the
// colour's alpha after every opaque surface, farthest first, hiding nothing behind them).
#pragma once

#include <string>
#include <string_view>
#include <utility>

#include "platform/Core/Object.h"
#include "platform/Scene/SerializerFwd.h"

class Shader : public Object {
public:
    std::string name;
    bool transparent = false;
    // The render queue a material takes when it is given this shader.
    int renderQueue = 2000;

    Shader(std::string shaderName, bool isTransparent, int queue)
        : name(std::move(shaderName)), transparent(isTransparent), renderQueue(queue) {}

    // The built-in shaders: "Standard" (opaque, what a material starts with), "Unlit" (opaque),
    // "Transparent" and "Standard (Transparent)" (see-through). nullptr for any other name. They
    // live for the whole program.
    static Shader* Find(std::string_view name);
    static Shader* standard();

    std::string TypeName() const override { return "Shader"; }
};

// Data names a shader by its name ("Transparent"); null leaves it empty.
template <>
struct Serializer<Ref<Shader>> {
    static void Read(const nlohmann::json& j, Ref<Shader>& out, ReadContext& ctx);
    static nlohmann::json Write(const Ref<Shader>& ref, WriteContext& ctx);
};
