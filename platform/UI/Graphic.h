// UI graphics: the Graphic base (colour, raycast target, vertex stream), Image, Text, and the
// mesh-effect seam through which a graphic's vertices pass before they are drawn.
#pragma once

#include <string>
#include <vector>

#include "platform/Core/Component.h"
#include "platform/Math/Color.h"
#include "platform/Math/Vector2.h"
#include "platform/Math/Vector3.h"
#include "platform/Presentation/TextAnchor.h"
#include "platform/Presentation/Texture.h"
#include "platform/Scene/EnumNames.h"
#include "platform/UI/LayoutCore.h"

class Canvas;
class RectTransform;

// One vertex of a UI mesh: position in the graphic's local space (canvas units, pivot origin),
// colour, and texture coordinate (0..1).
struct UIVertex {
    Vector3 position;
    Color color;
    Vector2 uv;
};

// Something drawn on a canvas and hit by the raycaster over its rect. Meshes are triangle lists:
// six vertices per quad, triangles (lower-left, upper-left, upper-right) and (upper-right,
// lower-right, lower-left).
class Graphic : public Component {
public:
    Color color = Color::white;
    bool raycastTarget = true;

    RectTransform* rectTransform() const;
    Canvas* canvas() const;
    // color with its alpha multiplied by the canvas groups over the graphic.
    Color EffectiveColor() const;
    // The vertex stream as built by the graphic and then changed by the enabled mesh effects on
    // its object, in component order.
    std::vector<UIVertex> GetMesh() const;

    // Appends one quad with corners lo..hi (local space) and uv corners uvLo..uvHi.
    static void AddQuad(std::vector<UIVertex>& out, Vector2 lo, Vector2 hi, Color c,
                        Vector2 uvLo = {0, 0}, Vector2 uvHi = {1, 1});

protected:
    // Default: one quad over the rect in `color`.
    virtual void OnPopulateMesh(std::vector<UIVertex>& out) const;
};

// Rewrites the vertex stream of the graphic on its object (outlines, shadows, glints).
class BaseMeshEffect : public Component {
public:
    Graphic* graphic() const { return GetComponent<Graphic>(); }
    // Called while the graphic's mesh is built, only while this effect is active and enabled.
    virtual void ModifyMesh(std::vector<UIVertex>& vertices) = 0;
};

// Draws the graphic once more under itself, shifted by effectDistance, in effectColor.
class Shadow : public BaseMeshEffect {
public:
    Color effectColor{0, 0, 0, 0.5f};
    Vector2 effectDistance{1, -1};  // canvas units
    // The shadow's alpha is multiplied by each vertex's own alpha.
    bool useGraphicAlpha = true;

    void ModifyMesh(std::vector<UIVertex>& vertices) override;
    // For each vertex in [start, end): appends an unchanged copy at the end of the stream, then
    // moves the vertex by (x, y) and gives it the effect colour. Copies thus draw on top.
    void ApplyShadow(std::vector<UIVertex>& vertices, Color c, size_t start, size_t end, float x,
                     float y) const;
};

// A sprite, a plain colour when no sprite is set, or a partly filled bar.
class Image : public Graphic, public ILayoutElement {
public:
    enum class Type { Simple = 0, Sliced = 1, Tiled = 2, Filled = 3 };
    enum class FillMethod {
        Horizontal = 0,
        Vertical = 1,
        Radial90 = 2,
        Radial180 = 3,
        Radial360 = 4
    };

    Ref<Sprite> sprite;
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    float fillAmount = 1;  // 0..1
    // Horizontal: 0 left, 1 right; vertical: 0 bottom, 1 top; radial: the starting edge.
    int fillOrigin = 0;
    bool fillClockwise = true;
    bool preserveAspect = false;

    float LayoutMin(int) const override { return 0; }
    float LayoutPreferred(int axis) const override;
    float LayoutFlexible(int) const override { return -1; }

protected:
    // Simple and sliced: the rect (with preserveAspect, the largest part of it with the sprite's
    // aspect, centred). Filled horizontal or vertical: the filled part, uv cut to
    // match. Radial fills keep the full quad; the renderer masks them by fillAmount.
    void OnPopulateMesh(std::vector<UIVertex>& out) const override;
};

// A label. Glyph metrics are the renderer's: for layout and the vertex stream every character
// takes a cell kGlyphWidth × fontSize wide and lineSpacing × fontSize high. Lines break at '\n'
// only; text may overflow its rect.
class Text : public Graphic, public ILayoutElement {
public:
    static constexpr float kGlyphWidth = 0.5f;

    Text() { color = Color(50.f / 255, 50.f / 255, 50.f / 255, 1); }

    std::string text;
    std::string font;   // font name, resolved by the renderer
    int fontSize = 14;  // canvas units
    TextAnchor alignment = TextAnchor::UpperLeft;
    float lineSpacing = 1;

    float LayoutMin(int) const override { return 0; }
    float LayoutPreferred(int axis) const override;
    float LayoutFlexible(int) const override { return -1; }

protected:
    // One quad per visible character (spaces and line breaks make none), in reading order.
    void OnPopulateMesh(std::vector<UIVertex>& out) const override;
};

template <>
struct EnumNames<Image::Type> {
    static constexpr bool defined = true;
    static std::vector<std::pair<std::string, int>> names() {
        return {{"Simple", 0}, {"Sliced", 1}, {"Tiled", 2}, {"Filled", 3}};
    }
};
template <>
struct EnumNames<Image::FillMethod> {
    static constexpr bool defined = true;
    static std::vector<std::pair<std::string, int>> names() {
        return {{"Horizontal", 0},
                {"Vertical", 1},
                {"Radial90", 2},
                {"Radial180", 3},
                {"Radial360", 4}};
    }
};
