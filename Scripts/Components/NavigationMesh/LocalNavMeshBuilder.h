// LocalNavMeshBuilder: keeps a walkable navigation mesh built, again and again, in a box that
// follows a tracked object, from the meshes and terrains carrying a NavMeshSourceTag. Built at
// once when enabled, then rebuilt on a worker thread one build after the other for as long as the
// component lives; the previous mesh serves queries until each new one is swapped in.
#pragma once

#include <memory>
#include <vector>

#include "platform/Core/AsyncOperation.h"
#include "platform/Core/Component.h"
#include "platform/Math/Bounds.h"
#include "platform/Math/Vector3.h"
#include "platform/Navigation/NavMeshBuildSource.h"
#include "platform/Navigation/NavMeshData.h"
#include "platform/Navigation/NavMeshDataInstance.h"

class LocalNavMeshBuilder : public Component {
public:
    // The object the box follows; this object's transform when empty at enable.
    Ref<Transform> m_Tracked;
    // Size of the box, world units. An axis that is not positive makes no mesh (logged once).
    Vector3 m_Size{80.0f, 20.0f, 80.0f};
    // Made when enabled; registered with the navigation service while enabled.
    std::shared_ptr<NavMeshData> m_NavMesh;
    // The rebuild in progress (empty, and so done, before the first).
    AsyncOperation m_Operation;
    NavMeshDataInstance m_Instance;
    // Refilled before every build.
    std::vector<NavMeshBuildSource> m_Sources;

    // Rebuilds m_NavMesh for the current box, on a worker thread when asyncUpdate.
    void UpdateNavMesh(bool asyncUpdate = false);
    // Centred on the tracked object (else this object), moved in steps of a tenth of its size.
    Bounds QuantizedBounds() const;
    // Per axis quant × floor(v ÷ quant); an axis whose quant is 0 (or whose result is not a
    // number) keeps v's value, logged once.
    static Vector3 Quantize(Vector3 v, Vector3 quant);
    // Editor preview of the box while the object is selected; draws nothing in the game.
    void OnDrawGizmosSelected() const;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

private:
    Routine KeepBuilding();
    bool sizeWarned_ = false;
};
