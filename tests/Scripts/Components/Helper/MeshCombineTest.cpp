// Mesh combining: the count it logs, the merged mesh on the parent in world coordinates, and the
// objects it deactivates.
#include <gtest/gtest.h>

#include <memory>

#include "Components/Helper/MeshCombine.h"
#include "platform/Presentation/Mesh.h"
#include "platform/Presentation/Renderer.h"
#include "support/EngineTest.h"

namespace {
// Runs MeshCombine on a small tree of unit boxes and checks the merged mesh, the logged count and
// the active state of the pieces. The tree is built under an inactive parent, which is activated
// once it is complete; one frame then lets the component do its work. All pieces share the
// fixture's one box mesh, so the expected vertex count is a plain multiple of the box's.
class MeshCombineTest : public EngineTest {
protected:
    // A child at `position` holding a unit box.
    GameObject* Child(Transform* parent, Vector3 position) {
        GameObject* child = GameObject::Create("Piece");
        child->transform()->SetParent(parent, false);
        child->transform()->localPosition = position;
        child->AddComponent<MeshFilter>()->setSharedMesh(box.get());
        child->AddComponent<MeshRenderer>();
        return child;
    }
    // The filters are handed a raw pointer, so the fixture owns the mesh and keeps it alive
    // throughout the test.
    std::unique_ptr<Mesh> box = Mesh::CreatePrimitive({PrimitiveType::Box, Vector3::one});
};

TEST_F(MeshCombineTest, MergesEveryFilterIntoTheParentInWorldCoordinates) {
    for (bool parentHasMesh : {false, true}) {
        SCOPED_TRACE(parentHasMesh ? "parent with a mesh" : "parent without");
        LogCapture::Clear();
        GameObject* parent = GameObject::Create("Combined");
        parent->SetActive(false);
        if (parentHasMesh) parent->AddComponent<MeshFilter>()->setSharedMesh(box.get());
        // A grandchild under a moved child: its world position counts, not its local one.
        GameObject* middle = Child(parent->transform(), {4, 0, 0});
        GameObject* deep = Child(middle->transform(), {0, 3, 0});
        GameObject* last = Child(parent->transform(), {-4, 0, 2});
        GameObject* inactive = Child(parent->transform(), {0, 0, 9});
        inactive->SetActive(false);
        parent->AddComponent<MeshCombine>();
        parent->SetActive(true);
        Step();

        // The parent's own mesh counts as one of the merged, while the inactive piece is left out
        // of the count.
        const int found = parentHasMesh ? 4 : 3;
        EXPECT_TRUE(Logged("Total mesh found " + std::to_string(found)));
        Mesh* combined = parent->GetComponent<MeshFilter>()->sharedMesh();
        ASSERT_NE(combined, nullptr);
        EXPECT_EQ(combined->vertexCount(), found * box->vertexCount());
        EXPECT_EQ(combined->subMeshCount(), 1);
        // Box centres are (4, 0, 0), (4, 3, 0) and (-4, 0, 2), each reaching 0.5 around. The
        // inactive piece at z 9 would push the maximum z to 9.5.
        EXPECT_EQ(combined->bounds().min(), Vector3(-4.5f, -0.5f, -0.5f));
        EXPECT_EQ(combined->bounds().max(), Vector3(4.5f, 3.5f, 2.5f));
        EXPECT_TRUE(parent->activeSelf());
        EXPECT_NE(parent->GetComponent<MeshRenderer>(), nullptr);
        for (GameObject* piece : {middle, deep, last, inactive}) EXPECT_FALSE(piece->activeSelf());
        // The parent goes before the second round, and the frame after it lets the destruction
        // take effect.
        Destroy(parent);
        Step();
    }
}
}  // namespace
