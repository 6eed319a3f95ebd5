// WorldPainter: the world as the main camera shows it, as anti-aliased shapes: primitive meshes
// by their outline (a disc for a cylinder seen end-on), ropes as one stroke through their
// particles over a darker rim, lines, sprites, a burst of dots for a playing particle system and
// text meshes. Painting order: sorting order, then height in the world, then creation.
// Meshes seen by a perspective camera, meshes that are not primitives and terrains are solids:
// they are left to the depth-buffered solid pass (platform/Render/SolidPass.h), which lies under
// everything painted here; so are the sprites a perspective camera sees, so that solids in front
// of them hide them.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/Math/Vector2.h"
#include "platform/Render/DrawVertex.h"

class Camera;
class Component;
class DrawList;
class Material;
class SceneScan;
class MeshRenderer;
class ScreenProjection;
class Rope;
class SpriteRenderer;
class Terrain;
class TextureCache;
class TextCache;

class WorldPainter {
public:
    // Sorts what the scan found into painting order, leaving out objects on layers the camera
    // does not see. Objects on `overlayLayer` (-1: none) go to the overlay, which is painted
    // after the canvases.
    void Collect(const SceneScan& scan, const Camera& camera, int overlayLayer);

    // How many of the first items form the still board: primitive meshes, up to the first item
    // of another kind. Only they may be cached.
    size_t stillCount() const { return stillCount_; }
    // The numbers the first `count` items' pixels depend on (appended to `digest`): two equal
    // digests paint the same.
    void Digest(size_t count, std::vector<uint32_t>& digest) const;

    // Paints items [first, last) of the world, or the whole overlay.
    void Paint(size_t first, size_t last, const ScreenProjection& view, DrawList& out,
               TextureCache& textures) const;
    void PaintOverlay(const ScreenProjection& view, DrawList& out, TextureCache& textures) const;
    size_t itemCount() const { return items_.size(); }
    // The solids the camera sees, in creation order.
    const std::vector<MeshRenderer*>& solidMeshes() const { return solidMeshes_; }
    const std::vector<Terrain*>& terrains() const { return terrains_; }
    const std::vector<SpriteRenderer*>& solidSprites() const { return solidSprites_; }

private:
    enum class Kind : uint8_t { Mesh, Rope, Line, Sprite, Particles, Text };
    struct Item {
        int sortingOrder = 0;
        float height = 0;
        uint64_t id = 0;
        Kind kind = Kind::Mesh;
        Component* component = nullptr;
    };
    void PaintItem(const Item& item, const ScreenProjection& view, DrawList& out,
                   TextureCache& textures) const;
    void PaintMesh(const Item& item, const ScreenProjection& view, DrawList& out) const;
    void PaintRope(const Item& item, const ScreenProjection& view, DrawList& out,
                   TextureCache& textures) const;
    void PaintRopeSkin(const Rope& rope, const Material* material, float width, DrawList& out,
                       TextureCache& textures) const;
    void PaintLine(const Item& item, const ScreenProjection& view, DrawList& out) const;
    void PaintSprite(const Item& item, const ScreenProjection& view, DrawList& out,
                     TextureCache& textures) const;
    void PaintParticles(const Item& item, const ScreenProjection& view, DrawList& out) const;
    void PaintText(const Item& item, const ScreenProjection& view, DrawList& out) const;
    // Fills the convex hull of points_ (in pixels).
    void FillHull(DrawList& out, RgbaColor color) const;

    std::vector<Item> items_, overlay_;
    std::vector<MeshRenderer*> solidMeshes_;
    std::vector<Terrain*> terrains_;
    std::vector<SpriteRenderer*> solidSprites_;
    size_t stillCount_ = 0;
    mutable std::vector<Vector2> points_, hull_;
};
