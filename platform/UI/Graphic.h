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
#include "platform/UI/TextLayout.h"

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
    // its object, in component order; without them when applyEffects is false.
    std::vector<UIVertex> GetMesh(bool applyEffects = true) const;
    // Whether an active and enabled mesh effect sits on the graphic's object.
    bool HasMeshEffect() const;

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
    Type type = Type::Simple;  // "imageType" in scene data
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
    // Simple: the rect (with preserveAspect, the largest part of it with the sprite's aspect,
    // centred). Sliced, with a sprite that has a border: nine quads, the corners kept at their
    // size (border pixels at 100 pixels per canvas unit, as for the preferred size; shrunk in
    // proportion when the rect is smaller than two borders), the edges stretched along one axis
    // and the middle along both; without a border, as Simple. Filled horizontal or vertical: the
    // filled part, uv cut to match. Radial fills keep the full quad; the renderer masks them by
    // fillAmount. The uv of every type spans the whole texture.
    void OnPopulateMesh(std::vector<UIVertex>& out) const override;

private:
    void AddSliced(std::vector<UIVertex>& out, Vector2 lo, Vector2 hi) const;
};

// A label. Lines break at '\n'; with horizontalOverflow Wrap they also break by words to fit
// the rect's width, measured with the installed text measure (TextLayout.h) at the size the
// label is drawn when its own scale is 1: fontSize × the canvas scale factor. Scaling the label
// (a zoom) therefore never moves its line breaks. Text may overflow the rect vertically, and
// horizontally with Overflow.
//
// For layout and the vertex stream every character takes a cell kGlyphWidth × fontSize wide and
// lineSpacing × fontSize high; the renderer draws the lines of DisplayText() with its fonts.
class Text : public Graphic, public ILayoutElement {
public:
    static constexpr float kGlyphWidth = FixedTextMeasure::kGlyphWidth;
    enum class HorizontalWrapMode { Wrap = 0, Overflow = 1 };

    Text() { color = Color(50.f / 255, 50.f / 255, 50.f / 255, 1); }

    std::string text;
    std::string font;   // font name, resolved by the renderer; a name with "Bold" is the bold face
    int fontSize = 14;  // canvas units
    TextAnchor alignment = TextAnchor::UpperLeft;
    float lineSpacing = 1;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Overflow;
    // Shown in capitals (the letters a-z), whatever case `text` holds: one style for a screen's
    // titles, while the text itself stays what the code wrote.
    bool upperCase = false;

    bool bold() const { return font.find("Bold") != std::string::npos; }
    // `text` with the line breaks that wrapping adds; `text` itself with Overflow. Cached until
    // the text, the rect width, the canvas scale, the size, the face or the measure changes.
    const std::string& DisplayText() const;
    // `text`, in capitals with upperCase.
    const std::string& ShownText() const;

    float LayoutMin(int) const override { return 0; }
    // Width: the widest line of `text`; height: the lines of DisplayText().
    float LayoutPreferred(int axis) const override;
    float LayoutFlexible(int) const override { return -1; }

protected:
    // One quad per visible character of DisplayText() (spaces and line breaks make none), in
    // reading order.
    void OnPopulateMesh(std::vector<UIVertex>& out) const override;

private:
    struct WrapCache {
        std::string text;
        float width = -1;
        int pixelSize = 0;
        bool bold = false;
        unsigned generation = 0;
        std::string result;
    };
    mutable WrapCache wrap_;
    struct CaseCache {
        std::string text, result;
    };
    mutable CaseCache upper_;
};

template <>
struct EnumNames<Image::Type> {
    static constexpr bool defined = true;
    static std::vector<std::pair<std::string, int>> names() {
        return {{"Simple", 0}, {"Sliced", 1}, {"Tiled", 2}, {"Filled", 3}};
    }
};
template <>
struct EnumNames<Text::HorizontalWrapMode> {
    static constexpr bool defined = true;
    static std::vector<std::pair<std::string, int>> names() {
        return {{"Wrap", 0}, {"Overflow", 1}};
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
