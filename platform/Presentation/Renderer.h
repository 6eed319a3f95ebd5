// Renderers: the components that say how an object looks (materials, primitive meshes, sprites,
// lines). They hold state the game reads back; the renderer module draws what it can.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/Core/Component.h"
#include "platform/Math/Bounds.h"
#include "platform/Math/Color.h"
#include "platform/Math/Vector3.h"
#include "platform/Presentation/Material.h"
#include "platform/Presentation/Mesh.h"
#include "platform/Presentation/Texture.h"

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
    // The world-space box around what this renderer draws (a zero box at its position for the
    // kinds that do not say).
    virtual Bounds bounds() const;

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

// Holds the mesh a MeshRenderer on the same object draws. Data: "mesh": {"type": "Cylinder",
// "size": [1, 0.1, 1]} generates a primitive (platform/Presentation/Mesh.h) that the filter owns;
// a copy made by Instantiate generates its own again. A mesh that is not a primitive is copied as
// a reference to the same mesh.
class MeshFilter : public Component {
public:
    // The mesh as assigned, shared with every other filter given it; nullptr when none.
    Mesh* sharedMesh() const { return shared_.TryGet(); }
    // Borrows `mesh` (its owner keeps it alive); the filter's own mesh, if any, is dropped.
    void setSharedMesh(Mesh* mesh);
    // This filter's own mesh: a copy of the shared one made on first access (an empty mesh when
    // there is none), so changes never reach other filters. Freed with the filter.
    Mesh* mesh();
    // Makes `mesh` this filter's own: a run-time mesh (Mesh::Create, Mesh::Instantiate) not yet
    // given to a filter is freed with this one; any other is borrowed.
    void setMesh(Mesh* mesh);
    // Takes a mesh over, freed with the filter (a generated primitive).
    void setOwnMesh(std::unique_ptr<Mesh> mesh);

    // Dropped meshes are freed at the filter's first change after the frame that dropped them
    // (pointers to them stay valid until then, as pointers from handles do); the rest with the
    // filter.

private:
    void Drop();
    Ref<Mesh> shared_;
    Ref<Mesh> own_;  // the mesh mesh() hands out while it is still the shared one
    std::unique_ptr<Mesh> owned_;
    std::vector<std::pair<int, std::unique_ptr<Mesh>>> dropped_;
};

// Draws the MeshFilter's mesh on the same object with its materials (submesh i with material
// slot i, the last slot for the submeshes past it).
class MeshRenderer : public Renderer {
public:
    // The shared mesh of the MeshFilter on this object, or nullptr.
    Mesh* mesh() const;
    // The mesh's bounds taken through the object's transform (a zero box at its position
    // without a mesh).
    Bounds bounds() const override;
};

// Draws its sprite centred on the object, sprite.size() in local units, in the plane z = 0.
class SpriteRenderer : public Renderer {
public:
    Ref<Sprite> sprite;
    // Multiplies the sprite's pixels.
    Color color = Color::white;
    bool flipX = false;
    bool flipY = false;

    // The world box around the drawn sprite (its corners through the transform); a zero box at
    // the object's position without a sprite.
    Bounds bounds() const override;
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
