/*
 * Keeps one fixed table of shaders and translates between those objects and their names in data.
 * The serializer looks names up through Find, so reading a reference yields a pointer into the
 * shared table and never makes a new shader.
 */
#include "platform/Presentation/Shader.h"

#include <memory>

#include "platform/Scene/Serialization.h"

namespace {

// Made when the program starts, so that no test sees them appear as new objects.
const std::vector<std::unique_ptr<Shader>>& BuiltIns() {
    static const std::vector<std::unique_ptr<Shader>> shaders = [] {
        std::vector<std::unique_ptr<Shader>> s;
        s.push_back(std::make_unique<Shader>("Standard", false, 2000));
        s.push_back(std::make_unique<Shader>("Unlit", false, 2000));
        s.push_back(std::make_unique<Shader>("Transparent", true, 3000));
        s.push_back(std::make_unique<Shader>("Standard (Transparent)", true, 3000));
        return s;
    }();
    return shaders;
}
// Forces the table to be built during static initialization; the function-local static alone would
// wait for its first caller.
const bool made = !BuiltIns().empty();

}  // namespace

Shader* Shader::Find(std::string_view name) {
    for (const auto& s : BuiltIns())
        if (s->name == name) return s.get();
    return nullptr;
}

Shader* Shader::standard() {
    // Relies on "Standard" being pushed first, so reordering the table changes what this returns.
    return BuiltIns().front().get();
}

void Serializer<Ref<Shader>>::Read(const nlohmann::json& j, Ref<Shader>& out, ReadContext& ctx) {
    if (j.is_null()) {
        out.Reset();
        return;
    }
    if (!j.is_string())
        ctx.Fail(std::string("expected a shader name, got ") + platform::detail::JsonTypeName(j));
    Shader* shader = Shader::Find(j.get<std::string>());
    if (!shader) ctx.Fail("unknown shader '" + j.get<std::string>() + "'");
    out = shader;
}

nlohmann::json Serializer<Ref<Shader>>::Write(const Ref<Shader>& ref, WriteContext&) {
    // An empty reference becomes JSON null, which Read turns back into an empty reference.
    if (!ref) return nullptr;
    return ref->name;
}
