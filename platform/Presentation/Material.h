// Material: named colour, number and texture slots ("_BaseColor", "_BumpMap", ...), shader
// keywords and a render queue, which a renderer draws with. Assets are shared;
// Renderer::material() gives a renderer its own copy.
#pragma once

#include <map>
#include <set>
#include <string>
#include <string_view>

#include "platform/Core/Object.h"
#include "platform/Math/Color.h"
#include "platform/Presentation/Shader.h"
#include "platform/Presentation/Texture.h"
#include "platform/Scene/SerializerFwd.h"

// Loaded from Assets/Resources/<path>.json:
//   {"name": "Rope Red", "colors": {"_BaseColor": [1, 0, 0, 1]}, "floats": {"_Smoothness": 0.5},
//    "ints": {"_ZWrite": 1}, "textures": {"_BumpMap": {"asset": "Textures/RopeNormal"},
//    "_OcclusionMap": null}, "keywords": ["_EMISSION"], "renderQueue": 2000,
//    "shader": "Standard"}
// Every key is optional; the name defaults to the file name, the shader to "Standard" (a
// "renderQueue" given with a "shader" wins over the shader's queue).
class Material : public Object {
public:
    static constexpr std::string_view kBaseColor = "_BaseColor";
    // Render queues: opaque geometry, alpha-tested, see-through (drawn after the others).
    static constexpr int kGeometryQueue = 2000;
    static constexpr int kAlphaTestQueue = 2450;
    static constexpr int kTransparentQueue = 3000;

    std::string name;
    // Lower queues draw first.
    int renderQueue = kGeometryQueue;

    Material() = default;
    explicit Material(std::string materialName) : name(std::move(materialName)) {}

    // Never null once set: a material starts with Shader::standard(). Setting a shader also sets
    // the render queue to the shader's (nullptr is ignored).
    Shader* shader() const { return shader_.TryGet(); }
    void setShader(Shader* shader);
    // Drawn see-through, blended by its colour's alpha: a transparent shader, or a render queue
    // past the alpha-tested range (a material switched to a fade mode by its properties).
    bool transparent() const;

    // Stable hash of a property name (the same function as Animator::StringToHash).
    static int PropertyToID(std::string_view property);
    // A run-time copy of `source` (every slot, name + " (Instance)"), kept alive by Resources
    // until the run ends. Never null.
    static Material* Instantiate(const Material& source);

    // A slot exists once data or a Set call gave it a value (a texture slot may hold null).
    bool HasProperty(std::string_view property) const {
        return HasProperty(PropertyToID(property));
    }
    bool HasProperty(int id) const;

    // Missing slots read as (0, 0, 0, 0), 0 and null.
    Color GetColor(std::string_view property) const { return GetColor(PropertyToID(property)); }
    Color GetColor(int id) const;
    void SetColor(std::string_view property, Color value) {
        SetColor(PropertyToID(property), value);
    }
    void SetColor(int id, Color value) { colors_[id] = value; }

    float GetFloat(std::string_view property) const { return GetFloat(PropertyToID(property)); }
    float GetFloat(int id) const;
    void SetFloat(std::string_view property, float value) {
        SetFloat(PropertyToID(property), value);
    }
    void SetFloat(int id, float value) { floats_[id] = value; }

    int GetInt(std::string_view property) const { return GetInt(PropertyToID(property)); }
    int GetInt(int id) const;
    void SetInt(std::string_view property, int value) { SetInt(PropertyToID(property), value); }
    void SetInt(int id, int value) { ints_[id] = value; }

    Texture* GetTexture(std::string_view property) const {
        return GetTexture(PropertyToID(property));
    }
    Texture* GetTexture(int id) const;
    void SetTexture(std::string_view property, Texture* value) {
        SetTexture(PropertyToID(property), value);
    }
    void SetTexture(int id, Texture* value) { textures_[id] = value; }

    // Shader switches by name ("_ALPHABLEND_ON"); all off until enabled.
    void EnableKeyword(std::string_view keyword) { keywords_.emplace(keyword); }
    void DisableKeyword(std::string_view keyword);
    bool IsKeywordEnabled(std::string_view keyword) const;
    const std::set<std::string, std::less<>>& shaderKeywords() const { return keywords_; }

    // The "_BaseColor" slot.
    Color color() const { return GetColor(PropertyToID(kBaseColor)); }
    void setColor(Color value) { SetColor(PropertyToID(kBaseColor), value); }

    // Slots by property id; PropertyName turns an id back into the name it was made from.
    const std::map<int, Color>& colors() const { return colors_; }
    const std::map<int, float>& floats() const { return floats_; }
    const std::map<int, int>& ints() const { return ints_; }
    const std::map<int, Ref<Texture>>& textures() const { return textures_; }
    static std::string PropertyName(int id);

    std::string TypeName() const override { return "Material"; }

private:
    Ref<Shader> shader_ = Shader::standard();
    std::map<int, Color> colors_;
    std::map<int, float> floats_;
    std::map<int, int> ints_;
    std::map<int, Ref<Texture>> textures_;
    std::set<std::string, std::less<>> keywords_;
};

// Data names it as {"asset": "Materials/X"}.
template <>
struct Serializer<Ref<Material>> {
    static void Read(const nlohmann::json& j, Ref<Material>& out, ReadContext& ctx);
    static nlohmann::json Write(const Ref<Material>& ref, WriteContext& ctx);
};
