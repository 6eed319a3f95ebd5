// Meshes: generated primitives, combining with matrices, triangles refused when they do not fit,
// and mesh filters as scene data and copies.
#include <gtest/gtest.h>

#include "platform/Core/SceneObjects.h"
#include "platform/Math/Quaternion.h"
#include "platform/Presentation/Mesh.h"
#include "platform/Presentation/Renderer.h"
#include "platform/Runtime/Engine.h"
#include "platform/Scene/Instantiate.h"
#include "support/EngineTest.h"

namespace {

// Every triangle's front faces away from `centre` (true for convex solids).
bool FacesOutward(const Mesh& m, int submesh, Vector3 centre) {
    const std::vector<int>& t = m.GetTriangles(submesh);
    const std::vector<Vector3>& v = m.vertices();
    for (size_t i = 0; i + 2 < t.size(); i += 3) {
        const Vector3 a = v[static_cast<size_t>(t[i])], b = v[static_cast<size_t>(t[i + 1])],
                      c = v[static_cast<size_t>(t[i + 2])];
        const Vector3 n = Vector3::Cross(b - a, c - a);
        if (Vector3::Dot(n, (a + b + c) / 3.0f - centre) <= 0) return false;
    }
    return true;
}

void ExpectBounds(const Bounds& b, Vector3 centre, Vector3 size) {
    for (int k = 0; k < 3; ++k) {
        EXPECT_NEAR(b.center[k], centre[k], 1e-4f) << "axis " << k;
        EXPECT_NEAR(b.size()[k], size[k], 1e-4f) << "axis " << k;
    }
}

TEST(MeshTest, PrimitivesHaveTheirSizeAndFaceOutward) {
    struct Case {
        PrimitiveType type;
        Vector3 size;
        int vertices, triangles;
        Vector3 boundsSize;
    };
    const Case cases[] = {
        {PrimitiveType::Box, {2, 1, 3}, 24, 12, {2, 1, 3}},
        // 24 side quads and two caps of 24 triangles.
        {PrimitiveType::Cylinder, {1, 0.1f, 1}, 98, 96, {1, 0.1f, 1}},
        // 12 bands of 24 meridians; the bands at the poles are single triangles.
        {PrimitiveType::Sphere, {1, 1, 1}, 13 * 24, 24 * 2 + 24 * 10 * 2, {1, 1, 1}},
        // A sphere cut at its equator with a straight band between the halves.
        {PrimitiveType::Capsule, {1, 2, 1}, 14 * 24, 24 * 2 + 24 * 11 * 2, {1, 2, 1}},
        {PrimitiveType::Quad, {2, 4, 1}, 4, 2, {2, 4, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        std::unique_ptr<Mesh> m = Mesh::CreatePrimitive({c.type, c.size});
        EXPECT_EQ(m->vertexCount(), c.vertices);
        EXPECT_EQ(m->triangleCount(), c.triangles);
        EXPECT_EQ(m->subMeshCount(), 1);
        EXPECT_EQ(m->normals().size(), m->vertices().size());
        EXPECT_EQ(m->primitive().type, c.type);
        ExpectBounds(m->bounds(), Vector3::zero, c.boundsSize);
        if (c.type == PrimitiveType::Quad)
            EXPECT_TRUE(FacesOutward(*m, 0, {0, 0, 1}));  // its front looks down -z
        else
            EXPECT_TRUE(FacesOutward(*m, 0, Vector3::zero));
    }
}

TEST(MeshTest, ChangedGeometryIsNoLongerAPrimitive) {
    std::unique_ptr<Mesh> m = Mesh::CreatePrimitive({PrimitiveType::Box, {1, 1, 1}});
    std::vector<Vector3> v = m->vertices();
    for (Vector3& p : v) p *= 2;
    m->setVertices(v);
    EXPECT_EQ(m->primitive().type, PrimitiveType::None);
    ExpectBounds(m->bounds(), Vector3::zero, {2, 2, 2});
    EXPECT_EQ(m->triangleCount(), 12);
}

class MeshDataTest : public EngineTest {};

TEST_F(MeshDataTest, TrianglesThatDoNotFitAreRefused) {
    Mesh m("tri");
    m.setVertices({{0, 0, 0}, {0, 1, 0}, {1, 0, 0}});
    m.setTriangles({0, 1, 2});
    m.setTriangles({0, 1, 3});
    m.setTriangles({0, 1});
    EXPECT_EQ(m.triangles(), (std::vector<int>{0, 1, 2}));
    EXPECT_TRUE(Logged("triangle index 3 is outside the 3 vertices"));
    EXPECT_TRUE(Logged("2 triangle indices are not whole triangles"));
    // Fewer vertices drop the triangles that would point past them.
    m.setVertices({{0, 0, 0}, {0, 1, 0}});
    EXPECT_EQ(m.triangleCount(), 0);
}

TEST_F(MeshDataTest, CombineTakesEachMeshThroughItsMatrix) {
    std::unique_ptr<Mesh> box = Mesh::CreatePrimitive({PrimitiveType::Box, {1, 1, 1}});
    std::unique_ptr<Mesh> quad = Mesh::CreatePrimitive({PrimitiveType::Quad, {1, 1, 1}});
    const Matrix4x4 moved = Matrix4x4::TRS({10, 0, 0}, Quaternion::Euler(0, 90, 0), {2, 2, 2});
    // Mirrored on x: its triangles must be turned round to keep facing out.
    const Matrix4x4 mirrored = Matrix4x4::TRS({-5, 0, 0}, Quaternion::identity, {-1, 1, 1});
    const CombineInstance parts[] = {{box.get(), 0, moved},
                                     {box.get(), 0, mirrored},
                                     {nullptr, 0, Matrix4x4::identity},
                                     {quad.get(), 0, moved}};
    Mesh* combined = Mesh::Create("combined");
    combined->CombineMeshes(parts, true, true);
    EXPECT_TRUE(Logged("combine skipped instances without a mesh: 2"));
    EXPECT_EQ(combined->subMeshCount(), 1);
    EXPECT_EQ(combined->vertexCount(), 24 + 24 + 4);
    EXPECT_EQ(combined->triangleCount(), 12 + 12 + 2);
    ExpectBounds(combined->bounds(), {2.75f, 0, 0}, {16.5f, 2, 2});
    // The first box's triangles, then the mirrored box's, each facing away from its centre.
    Mesh first, second;
    const std::vector<int> all = combined->GetTriangles(0);
    first.setVertices(combined->vertices());
    first.setTriangles({all.begin(), all.begin() + 36});
    second.setVertices(combined->vertices());
    second.setTriangles({all.begin() + 36, all.begin() + 72});
    EXPECT_TRUE(FacesOutward(first, 0, {10, 0, 0}));
    EXPECT_TRUE(FacesOutward(second, 0, {-5, 0, 0}));
    // A normal of the first box's +x face, turned by the quarter turn about y, points along -z.
    bool turned = false;
    for (size_t i = 0; i < 24; ++i)
        turned = turned || Vector3::Approximately(combined->normals()[i], {0, 0, -1}, 1e-4f);
    EXPECT_TRUE(turned);

    // Unmerged, each instance is a submesh; without matrices the vertices stay as they were.
    combined->CombineMeshes(std::span(parts).first(2), false, false);
    EXPECT_EQ(combined->subMeshCount(), 2);
    ExpectBounds(combined->bounds(), Vector3::zero, {1, 1, 1});
    EXPECT_EQ(combined->GetTriangles(1).front(), 24 + box->GetTriangles(0).front());
}

TEST_F(MeshDataTest, CombineIntoAMeshItTakesFrom) {
    Mesh* m = Mesh::Create("self");
    m->setVertices({{0, 0, 0}, {0, 1, 0}, {1, 0, 0}});
    m->setTriangles({0, 1, 2});
    const CombineInstance parts[] = {{m, 0, Matrix4x4::identity},
                                     {m, 0, Matrix4x4::Translate({0, 0, 5})}};
    m->CombineMeshes(parts);
    EXPECT_EQ(m->vertexCount(), 6);
    EXPECT_EQ(m->triangles(), (std::vector<int>{0, 1, 2, 3, 4, 5}));
}

TEST_F(MeshDataTest, FiltersLoadPrimitivesAndKeepOwnCopiesApart) {
    UseTempAssets();
    WriteAsset("build.json", R"({"scenes": ["Assets/Scenes/Main.json"]})");
    WriteAsset("Scenes/Main.json", R"({"objects": [
        {"name": "Pin", "components": [
            {"type": "MeshFilter", "mesh": {"type": "Sphere", "size": [2, 2, 2]}},
            {"type": "MeshRenderer"}]}]})");
    Restart();
    ASSERT_TRUE(Engine::LoadFirstScene());
    GameObject* pin = FindGameObject("Pin");
    ASSERT_NE(pin, nullptr);
    pin->transform()->SetPosition({1, 2, 3});
    auto* filter = pin->GetComponent<MeshFilter>();
    Mesh* shared = filter->sharedMesh();
    ASSERT_NE(shared, nullptr);
    EXPECT_EQ(shared->primitive().type, PrimitiveType::Sphere);
    ExpectBounds(pin->GetComponent<MeshRenderer>()->bounds(), {1, 2, 3}, {2, 2, 2});

    // A copy of the object generates its own sphere.
    GameObject* copy = Instantiate(pin);
    Mesh* copied = copy->GetComponent<MeshFilter>()->sharedMesh();
    ASSERT_NE(copied, nullptr);
    EXPECT_NE(copied, shared);
    EXPECT_EQ(copied->primitive().size, Vector3(2, 2, 2));

    // A mesh of its own: the filter's mesh already is (it was generated for it); a borrowed
    // mesh is copied before it is changed.
    EXPECT_EQ(filter->mesh(), shared);
    Mesh* borrowed = Mesh::Create("borrowed");
    borrowed->setVertices({{0, 0, 0}, {0, 1, 0}, {1, 0, 0}});
    borrowed->setTriangles({0, 1, 2});
    filter->setSharedMesh(borrowed);
    Mesh* own = filter->mesh();
    EXPECT_NE(own, borrowed);
    own->setVertices({});
    EXPECT_EQ(borrowed->vertexCount(), 3);
    // A copy of an object with a mesh that is not a primitive shares that mesh.
    GameObject* second = Instantiate(pin);
    EXPECT_EQ(second->GetComponent<MeshFilter>()->sharedMesh(), own);
}

TEST_F(MeshDataTest, FiltersFreeTheMeshesTheyOwnAndNoOthers) {
    const size_t before = Object::liveCount();
    GameObject* go = GameObject::Create("Combined");
    auto* filter = go->AddComponent<MeshFilter>();
    Ref<Mesh> made = Mesh::Create("made");  // as a combine makes one: the filter takes it over
    filter->setMesh(made.get());
    Ref<Mesh> kept = Mesh::Create("kept");
    GameObject* other = GameObject::Create("Owner");
    other->AddComponent<MeshFilter>()->setMesh(kept.get());

    // Replaced in this frame, the first mesh still answers until a later change.
    Ref<Mesh> second = Mesh::Create("second");
    filter->setMesh(second.get());
    EXPECT_TRUE(made);
    Step();
    filter->setMesh(second.get());
    filter->setSharedMesh(nullptr);
    EXPECT_TRUE(second) << "dropped in this frame";
    Step();
    filter->setSharedMesh(nullptr);
    EXPECT_FALSE(made);
    EXPECT_FALSE(second);

    Destroy(go);
    Destroy(other);
    Step();
    EXPECT_FALSE(kept) << "taken over by the other filter, freed with it";
    EXPECT_EQ(Object::liveCount(), before);
}

}  // namespace
