/*
 * Builds primitive meshes and keeps vertices, normals and submesh indices consistent while a mesh
 * is edited. Indices are checked against the current vertices before they are stored, so vertices
 * have to be set before the triangles that use them. Bounds follow a change of vertices by
 * themselves, but normals need a call to RecalculateNormals. primitive_ remembers the shape a mesh
 * was built as, and the methods that replace its geometry reset it.
 */
#include "platform/Presentation/Mesh.h"

#include <algorithm>
#include <cmath>

#include "platform/Core/Log.h"
#include "platform/Math/Mathf.h"
#include "platform/Scene/Resources.h"

namespace {

constexpr int kSides = 24;  // around round shapes
constexpr int kBands = 12;  // from pole to pole of a sphere

// Builds a convex solid around the origin: every triangle is turned to face away from it, so the
// shapes below need not care about their corners' order.
class SolidBuilder {
public:
    // Holds references to the caller's arrays and appends to them, so both must outlive the
    // builder. Indices count from the start of the vertex array, not from where the builder began.
    SolidBuilder(std::vector<Vector3>& vertices, std::vector<int>& indices)
        : vertices_(vertices), indices_(indices) {}

    int Add(Vector3 v) {
        vertices_.push_back(v);
        return static_cast<int>(vertices_.size()) - 1;
    }
    void Triangle(int a, int b, int c) {
        const Vector3 &pa = vertices_[static_cast<size_t>(a)],
                      &pb = vertices_[static_cast<size_t>(b)],
                      &pc = vertices_[static_cast<size_t>(c)];
        const Vector3 n = Vector3::Cross(pb - pa, pc - pa);
        if (n.sqrMagnitude() == 0) return;  // a pole's sliver
        // The sum of the corners points from the origin towards the triangle, so a negative
        // product means n faces inwards. For a box of size 2, corners (1,-1,-1), (1,1,-1), (1,1,1)
        // give n = (4,0,0) and a product of 12, which is kept; the same face at x = -1 gives -12
        // and is swapped. This needs the origin inside the solid.
        if (Vector3::Dot(n, pa + pb + pc) < 0) std::swap(b, c);
        indices_.insert(indices_.end(), {a, b, c});
    }
    // The corners must follow the outline, because both triangles share the diagonal from a to c.
    void Quad(int a, int b, int c, int d) {
        Triangle(a, b, c);
        Triangle(a, c, d);
    }
    // Rings of `kSides` points each, stitched one to the next.
    void Rings(const std::vector<int>& firsts) {
        // Written as r + 1 < size so that an empty list does not wrap around in unsigned
        // arithmetic.
        for (size_t r = 0; r + 1 < firsts.size(); ++r)
            for (int i = 0; i < kSides; ++i) {
                // The modulo closes the ring: with rings starting at 0 and 24, the last quad joins
                // 23, 0, 24 and 47.
                const int j = (i + 1) % kSides;
                Quad(firsts[r] + i, firsts[r] + j, firsts[r + 1] + j, firsts[r + 1] + i);
            }
    }

private:
    std::vector<Vector3>& vertices_;
    std::vector<int>& indices_;
};

// Point i of an ellipse at height y, starting on +x and turning towards +z; of the 24 steps, i = 6
// is a quarter turn and lies at z = rz.
Vector3 Around(int i, float rx, float y, float rz) {
    const float t = 2.0f * Mathf::PI * static_cast<float>(i) / kSides;
    return {rx * std::cos(t), y, rz * std::sin(t)};
}

void Box(Vector3 s, std::vector<Vector3>& v, std::vector<int>& t) {
    SolidBuilder b(v, t);
    const Vector3 h = s * 0.5f;
    // Four corners per face, so that each face keeps its own normal.
    for (int axis = 0; axis < 3; ++axis)
        for (float side : {-1.0f, 1.0f}) {
            // The two axes that span the face, taken cyclically: for axis 1 they are 2 and 0.
            const int u = (axis + 1) % 3, w = (axis + 2) % 3;
            int corner[4];
            for (int k = 0; k < 4; ++k) {
                Vector3 p;
                p[axis] = side * h[axis];
                // Together with the next line this walks (-,-), (+,-), (+,+), (-,+), the outline
                // order that Quad needs. The box ends with 24 vertices and 12 triangles.
                p[u] = (k == 0 || k == 3 ? -1.0f : 1.0f) * h[u];
                p[w] = (k < 2 ? -1.0f : 1.0f) * h[w];
                corner[k] = b.Add(p);
            }
            b.Quad(corner[0], corner[1], corner[2], corner[3]);
        }
}

void Cylinder(Vector3 s, std::vector<Vector3>& v, std::vector<int>& t) {
    SolidBuilder b(v, t);
    const float rx = 0.5f * s.x, rz = 0.5f * s.z, h = 0.5f * s.y;
    // Sides and caps keep separate corners, so the rim stays sharp.
    std::vector<int> sides;
    for (float y : {-h, h}) {
        // Read before the ring is added, so it is the index of the ring's first point.
        sides.push_back(static_cast<int>(v.size()));
        for (int i = 0; i < kSides; ++i) b.Add(Around(i, rx, y, rz));
    }
    b.Rings(sides);
    for (float y : {-h, h}) {
        // Both caps use the same loop, as Triangle turns the lower one downwards and the upper one
        // upwards. With the sides this makes 48 + 2 × 25 = 98 vertices.
        const int centre = b.Add({0, y, 0});
        const int first = static_cast<int>(v.size());
        for (int i = 0; i < kSides; ++i) b.Add(Around(i, rx, y, rz));
        for (int i = 0; i < kSides; ++i) b.Triangle(centre, first + i, first + (i + 1) % kSides);
    }
}

// A sphere of radii (rx, ry, rz) whose upper half is lifted by `lift` and lower half lowered by
// it: a sphere for 0, a capsule otherwise.
void Sphere(float rx, float ry, float rz, float lift, std::vector<Vector3>& v,
            std::vector<int>& t) {
    SolidBuilder b(v, t);
    std::vector<int> rings;
    // Includes kBands itself, since 12 bands are bounded by 13 rings.
    for (int band = 0; band <= kBands; ++band) {
        const float a = Mathf::PI * static_cast<float>(band) / kBands;  // from the top pole
        // Exactly 0 at the poles, so their bands close in single triangles.
        const float ring = band == 0 || band == kBands ? 0.0f : std::sin(a);
        const float y = ry * std::cos(a);
        // The capsule's equator is there twice: the top of its straight part and the bottom.
        const bool equator = lift > 0 && 2 * band == kBands;
        // With a lift of 0.5 and 12 bands, rings 0 to 5 move up by 0.5 and rings 7 to 12 move down
        // by 0.5. Ring 6 is added at +0.5 and again at -0.5, and stitching those two makes the
        // straight side.
        const float lifts[2] = {2 * band <= kBands ? lift : -lift, -lift};
        for (int k = 0; k < (equator ? 2 : 1); ++k) {
            const float l = lifts[k];
            rings.push_back(static_cast<int>(v.size()));
            for (int i = 0; i < kSides; ++i) b.Add(Around(i, rx * ring, y + l, rz * ring));
        }
    }
    // A sphere has 13 × 24 = 312 vertices and 24 + 10 × 48 + 24 = 528 triangles, because Triangle
    // drops one half of each quad that touches a pole.
    b.Rings(rings);
}

void Quad(Vector3 s, std::vector<Vector3>& v, std::vector<int>& t) {
    const float x = 0.5f * s.x, y = 0.5f * s.y;
    // Written out by hand because the face passes through the origin: SolidBuilder's inward test
    // would be 0 and could not choose a side. These lines replace the arrays instead of appending.
    v = {{-x, -y, 0}, {-x, y, 0}, {x, y, 0}, {x, -y, 0}};
    t = {0, 1, 2, 2, 3, 0};  // clockwise seen from -z
}

bool IndicesFit(const std::vector<int>& indices, size_t vertexCount, const std::string& name) {
    if (indices.size() % 3 != 0) {
        Debug::LogError("Mesh '" + name + "': " + std::to_string(indices.size()) +
                        " triangle indices are not whole triangles");
        return false;
    }
    for (int i : indices)
        if (i < 0 || static_cast<size_t>(i) >= vertexCount) {
            Debug::LogError("Mesh '" + name + "': triangle index " + std::to_string(i) +
                            " is outside the " + std::to_string(vertexCount) + " vertices");
            return false;
        }
    return true;
}

}  // namespace

// The caller owns the result, unlike Create and Instantiate, which hand their meshes to
// Resources::Adopt.
std::unique_ptr<Mesh> Mesh::CreatePrimitive(PrimitiveMesh shape) {
    auto mesh = std::make_unique<Mesh>();
    std::vector<Vector3> v;
    std::vector<int> t;
    const Vector3 s = shape.size;
    switch (shape.type) {
        case PrimitiveType::Box:
            mesh->name = "Cube";
            Box(s, v, t);
            break;
        case PrimitiveType::Cylinder:
            mesh->name = "Cylinder";
            Cylinder(s, v, t);
            break;
        case PrimitiveType::Sphere:
            mesh->name = "Sphere";
            Sphere(0.5f * s.x, 0.5f * s.y, 0.5f * s.z, 0, v, t);
            break;
        case PrimitiveType::Capsule: {
            mesh->name = "Capsule";
            const float r = 0.5f * std::max(s.x, s.z);
            // A size of (1, 2, 1) gives r = 0.5, cap = 0.5 and a lift of 0.5, so the top is at 1.
            // A size of (2, 1, 2) is too short for full caps: r = 1, cap = 0.5 and the lift is
            // held at 0, which leaves a flattened sphere that is still 1 high.
            const float cap = std::min(r, 0.5f * s.y);
            Sphere(0.5f * s.x, cap, 0.5f * s.z, std::max(0.0f, 0.5f * s.y - r), v, t);
            break;
        }
        case PrimitiveType::Quad:
            mesh->name = "Quad";
            Quad(s, v, t);
            break;
        // Yields a mesh without vertices or triangles.
        case PrimitiveType::None:
            break;
    }
    mesh->vertices_ = std::move(v);
    mesh->subMeshes_[0] = std::move(t);
    // Bounds and normals are derived from the arrays, so both calls have to follow the two moves
    // above.
    mesh->RecalculateBounds();
    mesh->RecalculateNormals();
    mesh->primitive_ = shape;
    return mesh;
}

Mesh* Mesh::Create(std::string meshName) {
    return Resources::Adopt(std::make_unique<Mesh>(std::move(meshName)));
}

Mesh* Mesh::Instantiate(const Mesh& source) {
    auto copy = std::make_unique<Mesh>(source.name + " (Instance)");
    // An unedited copy still counts as the same primitive; its first geometry edit resets only the
    // copy.
    copy->primitive_ = source.primitive_;
    copy->vertices_ = source.vertices_;
    copy->normals_ = source.normals_;
    copy->subMeshes_ = source.subMeshes_;
    copy->bounds_ = source.bounds_;
    return Resources::Adopt(std::move(copy));
}

void Mesh::setVertices(std::vector<Vector3> vertices) {
    primitive_ = {};
    vertices_ = std::move(vertices);
    // Normals are kept when the count is unchanged, but they are the old ones; a mesh whose shape
    // changed needs RecalculateNormals.
    if (normals_.size() != vertices_.size()) normals_.clear();
    for (std::vector<int>& sub : subMeshes_) {
        const bool fits = std::all_of(sub.begin(), sub.end(), [&](int i) {
            // A negative index would turn into a huge unsigned value and fail this test too.
            return static_cast<size_t>(i) < vertices_.size();
        });
        if (!fits) {
            Debug::LogError("Mesh '" + name + "': triangles dropped, they point past the " +
                            std::to_string(vertices_.size()) + " new vertices");
            // Only the contents go: the submesh stays in the list, so the others keep their
            // numbers.
            sub.clear();
        }
    }
    RecalculateBounds();
}

void Mesh::setNormals(std::vector<Vector3> normals) {
    // An empty array is accepted and removes the normals. A wrong count returns before anything
    // changes, so the mesh also stays a primitive.
    if (!normals.empty() && normals.size() != vertices_.size()) {
        Debug::LogError("Mesh '" + name + "': " + std::to_string(normals.size()) + " normals for " +
                        std::to_string(vertices_.size()) + " vertices");
        return;
    }
    primitive_ = {};
    normals_ = std::move(normals);
}

std::vector<int> Mesh::triangles() const {
    std::vector<int> all;
    for (const std::vector<int>& sub : subMeshes_) all.insert(all.end(), sub.begin(), sub.end());
    return all;
}

void Mesh::setTriangles(std::vector<int> triangles) {
    if (!IndicesFit(triangles, vertices_.size(), name)) return;
    primitive_ = {};
    // Replaces all submeshes by a single one; SetTriangles changes one and keeps the rest.
    subMeshes_.assign(1, std::move(triangles));
}

void Mesh::setSubMeshCount(int count) {
    primitive_ = {};
    // Growing adds empty submeshes and shrinking drops the last ones with their triangles. A count
    // of 0 or less becomes 1, so submesh 0 still exists.
    subMeshes_.resize(static_cast<size_t>(std::max(1, count)));
}

const std::vector<int>& Mesh::GetTriangles(int submesh) const {
    // Static so that the reference returned for a bad number stays valid after the call.
    static const std::vector<int> none;
    if (submesh < 0 || submesh >= subMeshCount()) {
        Debug::LogError("Mesh '" + name + "': no submesh " + std::to_string(submesh));
        return none;
    }
    return subMeshes_[static_cast<size_t>(submesh)];
}

void Mesh::SetTriangles(std::vector<int> triangles, int submesh) {
    // A submesh is not created on demand: setSubMeshCount has to make room first.
    if (submesh < 0 || submesh >= subMeshCount()) {
        Debug::LogError("Mesh '" + name + "': no submesh " + std::to_string(submesh));
        return;
    }
    if (!IndicesFit(triangles, vertices_.size(), name)) return;
    primitive_ = {};
    subMeshes_[static_cast<size_t>(submesh)] = std::move(triangles);
}

int Mesh::triangleCount() const {
    size_t n = 0;
    for (const std::vector<int>& sub : subMeshes_) n += sub.size();
    return static_cast<int>(n / 3);
}

void Mesh::RecalculateBounds() {
    if (vertices_.empty()) {
        bounds_ = Bounds();
        return;
    }
    // Starts from a real vertex, not from zero: a mesh spanning x from 5 to 7 would otherwise get
    // bounds that reach back to 0.
    Vector3 lo = vertices_[0], hi = vertices_[0];
    for (const Vector3& v : vertices_) {
        lo = Vector3::Min(lo, v);
        hi = Vector3::Max(hi, v);
    }
    bounds_.SetMinMax(lo, hi);
}

void Mesh::RecalculateNormals() {
    std::vector<Vector3> sum(vertices_.size());
    for (const std::vector<int>& sub : subMeshes_)
        for (size_t i = 0; i + 2 < sub.size(); i += 3) {
            const auto a = static_cast<size_t>(sub[i]), b = static_cast<size_t>(sub[i + 1]),
                       c = static_cast<size_t>(sub[i + 2]);
            // Twice the triangle's area long: larger triangles weigh more.
            const Vector3 n =
                Vector3::Cross(vertices_[b] - vertices_[a], vertices_[c] - vertices_[a]);
            // Triangles that share a vertex are blended into one smooth normal. Vertices at the
            // same place but with different indices are summed apart, which keeps the edges of a
            // box and the rim of a cylinder sharp.
            sum[a] += n;
            sum[b] += n;
            sum[c] += n;
        }
    for (Vector3& n : sum) n = n.normalized();
    normals_ = std::move(sum);
}

void Mesh::Clear() {
    primitive_ = {};
    vertices_.clear();
    normals_.clear();
    // One empty submesh remains, so triangles can be set again without calling setSubMeshCount.
    subMeshes_.assign(1, {});
    bounds_ = Bounds();
}

void Mesh::CombineMeshes(std::span<const CombineInstance> combine, bool mergeSubMeshes,
                         bool useMatrices) {
    // The result is gathered in locals and moved in at the end, so this mesh may itself be one of
    // the instances.
    std::vector<Vector3> vertices, normals;
    std::vector<std::vector<int>> subs;
    bool withNormals = true;
    std::string skipped;
    for (size_t k = 0; k < combine.size(); ++k) {
        const CombineInstance& in = combine[k];
        // The order of the tests matters: the pointer is checked before it is used, and the mesh
        // is known to be alive before its submesh count is read.
        if (!in.mesh || !in.mesh->IsAlive() || in.subMeshIndex < 0 ||
            in.subMeshIndex >= in.mesh->subMeshCount()) {
            skipped += (skipped.empty() ? "" : ", ") + std::to_string(k);
            continue;
        }
        const Mesh& m = *in.mesh;
        // One used mesh without a full set of normals leaves the whole result without any, as the
        // arrays would no longer line up.
        withNormals = withNormals && m.normals_.size() == m.vertices_.size();
        // Offset for this instance's indices: after a first mesh of 24 vertices, index 3 becomes
        // 27. All vertices of the mesh are copied, even those its chosen submesh does not use, so
        // one offset is enough.
        const auto base = static_cast<int>(vertices.size());
        // The inverse transpose keeps normals perpendicular under uneven scale: scaling x by 2
        // turns the slope (1,-1,0) into (2,-1,0) and the normal (1,1,0) into (0.5,1,0), whose
        // product is still 0.
        const Matrix4x4 normalMatrix = in.transform.inverse().transpose();
        for (size_t i = 0; i < m.vertices_.size(); ++i) {
            vertices.push_back(useMatrices ? in.transform.MultiplyPoint3x4(m.vertices_[i])
                                           : m.vertices_[i]);
            if (i < m.normals_.size())
                normals.push_back(useMatrices
                                      ? normalMatrix.MultiplyVector(m.normals_[i]).normalized()
                                      : m.normals_[i]);
        }
        // A negative determinant mirrors the mesh and would turn its faces inside out, so the last
        // two indices are exchanged below: 0, 1, 2 becomes 0, 2, 1.
        const bool mirrored = useMatrices && in.transform.determinant() < 0;
        // Merging collects everything in one submesh; otherwise each used instance gets its own.
        // Skipped instances take no number, so if instance 1 is skipped, instance 2 becomes
        // submesh 1.
        if (!mergeSubMeshes || subs.empty()) subs.emplace_back();
        std::vector<int>& out = subs.back();
        const std::vector<int>& src = m.subMeshes_[static_cast<size_t>(in.subMeshIndex)];
        for (size_t i = 0; i + 2 < src.size(); i += 3) {
            out.push_back(base + src[i]);
            out.push_back(base + src[mirrored ? i + 2 : i + 1]);
            out.push_back(base + src[mirrored ? i + 1 : i + 2]);
        }
    }
    if (!skipped.empty())
        Debug::LogError("Mesh '" + name +
                        "': combine skipped instances without a mesh: " + skipped);
    primitive_ = {};
    vertices_ = std::move(vertices);
    normals_ = withNormals ? std::move(normals) : std::vector<Vector3>();
    // With no usable instance the mesh ends up empty but still has submesh 0.
    if (subs.empty()) subs.emplace_back();
    subMeshes_ = std::move(subs);
    RecalculateBounds();
}
