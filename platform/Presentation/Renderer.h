// Renderers: the components that say how an object looks (materials, primitive meshes, sprites,
// lines). They hold state the game reads back; the renderer module draws what it can.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/Core/Component.h"
#include "platform/Math/Color.h"
#include "platform/Math/Vector3.h"
#include "platform/Presentation/Material.h"
#include "platform/Presentation/Texture.h"
#include "platform/Scene/EnumNames.h"

// Base of everything drawn with materials. Data: "sharedMaterials": [{"asset": "Materials/X"}],
// "sortingOrder": 0, and the component's "enabled" flag.
class Renderer : public Component {
public:
    // The materials as assigned, shared with every other renderer that uses them.
    std::vector<Ref<Material>> sharedMaterials;
    // Higher draws later (on top) among renderers of the same kind.
    int sortingOrder = 0;

    // Slot 0, or nullptr when there is none.
    Material* sharedMaterial() const;
    // Replaces slot 0 (adds it when the list is empty).
    void setSharedMaterial(Material* material);

    // This renderer's own copy of slot 0, made on first access (Material::Instantiate) and put
    // into slot 0, so the shared asset is never changed through it. nullptr when slot 0 is empty.
    // The copy is freed with the renderer; assigning another material to the slot drops it.
    Material* material();
    // Makes `material` slot 0 and treats it as this renderer's own (no further copy is made). A
    // copy made by Material::Instantiate and not yet given to a renderer becomes this renderer's:
    // it is freed with it (other renderers given the same copy later only borrow it).
    void setMaterial(Material* material);
    // Own copies of every slot, made as material() does; empty slots stay null.
    std::vector<Material*> materials();

    // Dropped copies are freed at the renderer's first use after the frame that dropped them
    // (pointers to them stay valid until then, as pointers from handles do); the rest with the
    // renderer.

protected:
    Renderer() = default;

private:
    Material* OwnCopy(size_t slot);
    // Takes a run-time copy over from Resources, so it is freed with this renderer.
    void Keep(Material* copy);
    // Marks a copy this renderer keeps for freeing when no slot holds it any more.
    void DropIfUnused(Material* copy);
    // Frees the copies dropped in earlier frames.
    void FreeDropped();
    std::vector<Ref<Material>> ownCopies_;         // per slot: the copy this renderer made, if any
    std::vector<std::unique_ptr<Material>> kept_;  // the run-time copies this renderer frees
    std::vector<std::pair<int, std::unique_ptr<Material>>> dropped_;  // with the frame dropped
};

// The primitive shapes the renderer draws in place of mesh assets.
enum class PrimitiveType { None, Cylinder, Box, Capsule, Sphere, Quad };
template <>
struct EnumNames<PrimitiveType> {
    static constexpr bool defined = true;
    // "Disc" reads as a cylinder: a flat cylinder is how discs are drawn.
    static std::array<std::pair<std::string, int>, 7> names() {
        return {{{"None", 0},
                 {"Cylinder", 1},
                 {"Disc", 1},
                 {"Box", 2},
                 {"Capsule", 3},
                 {"Sphere", 4},
                 {"Quad", 5}}};
    }
};

// A primitive with its size in local units (diameter/height for round shapes, edge lengths for
// boxes). Data: {"type": "Cylinder", "size": [1, 0.1, 1]}.
struct PrimitiveMesh {
    PrimitiveType type = PrimitiveType::None;
    Vector3 size{1, 1, 1};
};

class MeshFilter : public Component {
public:
    PrimitiveMesh mesh;
};

// Draws the MeshFilter's mesh on the same object with its materials.
class MeshRenderer : public Renderer {
public:
    // The mesh of the MeshFilter on this object, or nullptr.
    const PrimitiveMesh* mesh() const;
};

class SpriteRenderer : public Renderer {
public:
    Ref<Sprite> sprite;
    // Multiplies the sprite's pixels.
    Color color = Color::white;
    bool flipX = false;
    bool flipY = false;
};

// A polyline through `positions`, with width and colour running from start to end.
class LineRenderer : public Renderer {
public:
    std::vector<Vector3> positions;
    float startWidth = 1;
    float endWidth = 1;
    Color startColor = Color::white;
    Color endColor = Color::white;
    // World positions when true, else local to this object's transform.
    bool useWorldSpace = true;
    // Joins the last position back to the first.
    bool loop = false;

    int positionCount() const { return static_cast<int>(positions.size()); }
    // New positions are zero; extra ones are dropped. Negative counts as 0.
    void setPositionCount(int count);
    // Out-of-range indexes are ignored (set) or read as zero (get), with a logged error.
    void SetPosition(int index, Vector3 position);
    Vector3 GetPosition(int index) const;
    void SetPositions(const std::vector<Vector3>& newPositions) { positions = newPositions; }
};
