// SolidPass: the world's solid geometry (mesh renderers with real meshes, terrains) as a camera
// sees it, rasterized in software with a depth buffer into a layer of its own: straight-alpha
// RGBA pixels, clear where nothing was drawn, which the renderer lays over the board on either
// backend (into the surface, or as one streamed texture through an SDL renderer, which has no
// depth test of its own). So occlusion is exact per pixel and the picture is the same on every
// machine.
//
// - Only the front of each triangle is drawn (platform/Presentation/Mesh.h says which side that
//   is); triangles are clipped at the camera's near plane, and those wholly past the far plane
//   are dropped.
// - Flat shading: each triangle takes its material's "_BaseColor" (white without a material)
//   times 0.35 + 0.65 * max(0, n . -l) times the light's colour and intensity, n its outward
//   normal and l the direction the light travels.
// - Opaque materials write the depth buffer and ignore the colour's alpha. See-through materials
//   (Material::transparent) are drawn after every opaque triangle, farthest first (by the
//   triangle's farthest corner), blended by the colour's alpha, tested against the depth buffer
//   but not writing it: they never hide what lies behind them.
// - Sprites (SpriteRenderer) are pictures among the solids: unlit, seen from both sides, their
//   texture sampled at the nearest texel with perspective, tinted by their colour, drawn with
//   the see-through triangles (hidden by opaque solids in front, blended over those behind). A
//   texture whose file cannot be read draws as a magenta placeholder, as the painter's does.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/Math/Color.h"
#include "platform/Math/Matrix4x4.h"
#include "platform/Math/Vector3.h"
#include "platform/Render/DrawVertex.h"
#include "platform/Render/Rasterizer.h"

class Camera;
class Material;
class MeshRenderer;
class SpriteRenderer;
class Terrain;
class TextureCache;
struct RgbaImage;

class SolidPass {
public:
    struct Light {
        Vector3 direction{0, -1, 0};  // the way the light travels, unit length
        Color color = Color::white;
        float intensity = 1;
    };
    // The layer's pixels drawn this frame: x0 <= x < x1, y0 <= y < y1 (empty when x0 >= x1).
    struct Extent {
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        bool empty() const { return x0 >= x1 || y0 >= y1; }
    };

    struct Solids {
        const std::vector<MeshRenderer*>& meshes;
        const std::vector<Terrain*>& terrains;
        const std::vector<SpriteRenderer*>& sprites;
    };
    // Draws the solids into a layer of width x height target pixels, `scale` target pixels per
    // screen pixel (the camera maps to Screen's pixels); sprites take their pixels from
    // `textures`.
    void Render(const Camera& camera, int width, int height, float scaleX, float scaleY,
                const Light& light, const Solids& solids, TextureCache& textures);

    // Nothing drawn (no camera).
    void Clear() { Begin(0, 0); }

    int width() const { return width_; }
    int height() const { return height_; }
    // Row-major, `width` pixels a row, bytes R, G, B, A in memory (SDL_PIXELFORMAT_RGBA32).
    const std::vector<uint32_t>& pixels() const { return colour_; }
    const Extent& extent() const { return extent_; }
    // Triangles rasterized in the last Render (after culling and clipping).
    size_t triangleCount() const { return triangles_; }

    // Lays the drawn pixels over a target, source over destination.
    void Composite(const Rasterizer::Target& target) const;

private:
    struct ScreenVertex {
        double x = 0, y = 0;
        float depth = 0;      // grows towards the camera, linear across the screen
        double u = 0, v = 0;  // texture position, times depth when seen in perspective
    };
    // A corner in camera space with its texture position.
    struct Corner {
        Vector3 at;
        float u = 0, v = 0;
    };
    struct SeeThrough {
        ScreenVertex v[3];
        RgbaColor color;
        float farthest = 0;
        const RgbaImage* image = nullptr;
    };
    void Begin(int width, int height);
    // A triangle in camera space (corners as they come), front tested, clipped and shaded.
    void Triangle(Vector3 a, Vector3 b, Vector3 c, const Color& base, bool seeThrough);
    void Sprite(const SpriteRenderer& sprite, const Matrix4x4& view, TextureCache& textures);
    // Clips at the near plane and projects: the corners of the fan left (0, or 3 or 4).
    int ClipAndProject(const Corner (&in)[3], ScreenVertex (&out)[4], float (&z)[4]) const;
    ScreenVertex Project(const Corner& corner) const;
    void Fill(const ScreenVertex& a, const ScreenVertex& b, const ScreenVertex& c, RgbaColor color,
              bool blend, const RgbaImage* image = nullptr);

    int width_ = 0, height_ = 0;
    std::vector<uint32_t> colour_;
    std::vector<float> depth_;
    Extent extent_;
    size_t triangles_ = 0;

    // Of the current Render.
    Matrix4x4 projection_;
    bool orthographic_ = false;
    float near_ = 0.3f, far_ = 1000;
    float viewX_ = 0, viewY_ = 0, viewW_ = 1, viewH_ = 1;  // the camera's rect, target pixels
    Vector3 toLight_;                                      // camera space, unit
    Color lightColour_;
    std::vector<Vector3> scratch_;
    std::vector<SeeThrough> seeThrough_;
};
