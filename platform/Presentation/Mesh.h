// Mesh: triangles over a list of vertices, split into submeshes, with normals and a bounding box;
// the primitive shapes as meshes generated from their type and size; combining meshes with their
// matrices into one.
//
// Space and winding: a triangle's front is the side from which its corners run clockwise, so
// its outward normal is cross(b - a, c - a) in this engine's left-handed frame. The renderer
// draws fronts only.
#pragma once

#include <array>
#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "platform/Core/Object.h"
#include "platform/Math/Bounds.h"
#include "platform/Math/Matrix4x4.h"
#include "platform/Math/Vector3.h"
#include "platform/Scene/EnumNames.h"

// The primitive shapes.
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

// A primitive with its size in local units, centred on the origin. Data:
// {"type": "Cylinder", "size": [1, 0.1, 1]}.
// - Cylinder: diameters x and z, height y, axis along y (24 sides, capped).
// - Box: edge lengths.
// - Sphere: diameters on each axis (24 meridians, 12 bands).
// - Capsule: diameters x and z, total height y (at least one diameter); the caps are half
//   spheres of half the larger diameter.
// - Quad: x by y in the plane z = 0, its front facing -z.
struct PrimitiveMesh {
    PrimitiveType type = PrimitiveType::None;
    Vector3 size{1, 1, 1};
};

class Mesh;

// One mesh of a combine: which submesh, and the matrix that takes its vertices into the
// combined mesh's space.
struct CombineInstance {
    Mesh* mesh = nullptr;
    int subMeshIndex = 0;
    Matrix4x4 transform = Matrix4x4::identity;
};

class Mesh : public Object {
public:
    std::string name;

    Mesh() = default;
    explicit Mesh(std::string meshName) : name(std::move(meshName)) {}

    // A new mesh of the shape, owned by the caller.
    static std::unique_ptr<Mesh> CreatePrimitive(PrimitiveMesh shape);
    // A run-time mesh (what a script's `new Mesh()` makes), kept alive by Resources until the run
    // ends or a MeshFilter takes it over (MeshFilter::setMesh). Never null.
    static Mesh* Create(std::string meshName = "");
    // A run-time copy of `source` (geometry and name + " (Instance)"), kept as Create keeps it.
    static Mesh* Instantiate(const Mesh& source);

    // The shape this mesh was generated from; type None for any other mesh, and once its
    // geometry is changed (the painter of the flat board draws primitives by their outline).
    const PrimitiveMesh& primitive() const { return primitive_; }

    const std::vector<Vector3>& vertices() const { return vertices_; }
    int vertexCount() const { return static_cast<int>(vertices_.size()); }
    // Replaces the vertices and recomputes the bounds. Normals of another count are dropped;
    // triangles that would point past the new vertices are dropped with a logged error.
    void setVertices(std::vector<Vector3> vertices);

    // One per vertex, or empty.
    const std::vector<Vector3>& normals() const { return normals_; }
    // Refused (logged) unless empty or one per vertex.
    void setNormals(std::vector<Vector3> normals);

    // Every submesh's indices, in submesh order: three per triangle.
    std::vector<int> triangles() const;
    // Makes the mesh one submesh of these indices. Refused (logged, nothing changes) when the
    // count is not a multiple of 3 or an index is outside the vertices.
    void setTriangles(std::vector<int> triangles);
    int subMeshCount() const { return static_cast<int>(subMeshes_.size()); }
    // New submeshes are empty; extra ones are dropped. At least 1.
    void setSubMeshCount(int count);
    // The indices of one submesh; empty (logged) for an index out of range.
    const std::vector<int>& GetTriangles(int submesh) const;
    // As setTriangles, for one existing submesh.
    void SetTriangles(std::vector<int> triangles, int submesh);
    // Triangles over all submeshes.
    int triangleCount() const;

    // The box around the vertices in the mesh's own space (empty mesh: a zero box at the origin).
    const Bounds& bounds() const { return bounds_; }
    void RecalculateBounds();
    // Each vertex's normal: the area-weighted mean of its triangles' outward normals.
    void RecalculateNormals();
    // No vertices, one empty submesh.
    void Clear();

    // Replaces this mesh by the given meshes: with useMatrices their vertices (and normals) are
    // taken through their matrices (a mirroring matrix turns the triangles round, so fronts stay
    // fronts); with mergeSubMeshes all triangles form one submesh, else each instance gives one.
    // Instances without a mesh or with a submesh index out of range are skipped with one logged
    // error. An instance may name this mesh itself (its old geometry is used).
    void CombineMeshes(std::span<const CombineInstance> combine, bool mergeSubMeshes = true,
                       bool useMatrices = true);

    std::string TypeName() const override { return "Mesh"; }

private:
    PrimitiveMesh primitive_;
    std::vector<Vector3> vertices_;
    std::vector<Vector3> normals_;
    std::vector<std::vector<int>> subMeshes_ = std::vector<std::vector<int>>(1);
    Bounds bounds_;
};
