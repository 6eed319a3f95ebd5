// Texture and Sprite: image assets as the game reads them back (names, sizes, rectangles). The
// renderer loads the pixels from `file` when it draws.
#pragma once

#include <string>

#include "platform/Core/Object.h"
#include "platform/Math/Vector2.h"
#include "platform/Math/Vector4.h"
#include "platform/Presentation/AssetData.h"
#include "platform/Scene/SerializerFwd.h"

// Loaded from Assets/Resources/<path>.json:
//   {"width": 256, "height": 256, "file": "Textures/rope_normal.png"}
// width and height in pixels (1..16384, default 1); file relative to Assets/, may be empty.
class Texture : public Object {
public:
    std::string name;
    int width = 1;
    int height = 1;
    std::string file;

    std::string TypeName() const override { return "Texture"; }
};

// A rectangle of a texture shown as a 2-D image. Loaded from Assets/Resources/<path>.json:
//   {"texture": {"asset": "Textures/Pins"}, "rect": [0, 0, 64, 64], "pivot": [0.5, 0.5],
//    "pixelsPerUnit": 100}
// rect is x, y, width, height in texture pixels (default: the whole texture); pivot is a fraction
// of the rect (default the centre); pixelsPerUnit > 0 (default 100); border is left, bottom,
// right, top in pixels (default none): the parts a sliced UI image keeps unstretched.
class Sprite : public Object {
public:
    struct PixelRect {
        float x = 0, y = 0, width = 0, height = 0;
    };

    std::string name;
    Ref<Texture> texture;
    PixelRect rect;
    Vector2 pivot{0.5f, 0.5f};
    float pixelsPerUnit = 100;
    Vector4 border;  // left, bottom, right, top; pixels, >= 0

    bool hasBorder() const { return border.x > 0 || border.y > 0 || border.z > 0 || border.w > 0; }

    // Size in world units: rect size ÷ pixelsPerUnit.
    Vector2 size() const { return {rect.width / pixelsPerUnit, rect.height / pixelsPerUnit}; }
    std::string TypeName() const override { return "Sprite"; }
};

// Data names them as {"asset": "Textures/X"}.
template <>
struct Serializer<Ref<Texture>> {
    static void Read(const nlohmann::json& j, Ref<Texture>& out, ReadContext& ctx);
    static nlohmann::json Write(const Ref<Texture>& ref, WriteContext& ctx);
};
template <>
struct Serializer<Ref<Sprite>> {
    static void Read(const nlohmann::json& j, Ref<Sprite>& out, ReadContext& ctx);
    static nlohmann::json Write(const Ref<Sprite>& ref, WriteContext& ctx);
};
