/*
 * Builds navigation data for a box around a tracked object. OnEnable creates and registers the
 * data and builds it synchronously; the coroutine begun in Start then asks for asynchronous
 * updates, one after another, through m_Operation. Each build collects its sources afresh and
 * takes its box from QuantizedBounds. OnDisable removes the registered instance.
 */
#include "Components/NavigationMesh/LocalNavMeshBuilder.h"

#include <cmath>

#include "Components/NavigationMesh/NavMeshSourceTag.h"
#include "platform/Core/Gizmos.h"
#include "platform/Core/Log.h"
#include "platform/Core/RunState.h"
#include "platform/Core/Transform.h"
#include "platform/Navigation/NavMesh.h"
#include "platform/Navigation/NavMeshBuilder.h"
#include "platform/Scene/TypeRegistry.h"

namespace {
// The box moves in steps of this fraction of its size.
constexpr float kQuantStep = 0.1f;

// Shared by all builders because Quantize is static, so one message covers them all.
bool quantizeWarned = false;
const RunStatics resets{quantizeWarned};

const RegisterComponent<LocalNavMeshBuilder> registration("LocalNavMeshBuilder", -102, [](auto& t) {
    t.Field("m_Tracked", &LocalNavMeshBuilder::m_Tracked);
    t.Field("m_Size", &LocalNavMeshBuilder::m_Size);
});
}  // namespace

void LocalNavMeshBuilder::OnEnable() {
    m_NavMesh = std::make_shared<NavMeshData>();
    m_Instance = NavMesh::AddNavMeshData(m_NavMesh);
    // The fallback is stored in the field, so later enables go on tracking this object.
    if (!m_Tracked) m_Tracked = transform();
    UpdateNavMesh(false);
}

void LocalNavMeshBuilder::OnDisable() {
    m_Instance.Remove();
}

void LocalNavMeshBuilder::Start() {
    StartCoroutine(KeepBuilding());
}

Routine LocalNavMeshBuilder::KeepBuilding() {
    auto finished = [this] { return m_Operation.isDone(); };
    for (;;) {
        UpdateNavMesh(true);
        // Waiting here keeps a second request from replacing m_Operation while the first still
        // runs.
        co_await WaitUntil(finished);
    }
}

void LocalNavMeshBuilder::UpdateNavMesh(bool asyncUpdate) {
    // Written as a negated test so that a NaN size is refused too, since comparisons with NaN are
    // false.
    if (!(m_Size.x > 0.0f && m_Size.y > 0.0f && m_Size.z > 0.0f)) {
        if (!sizeWarned_)
            Debug::LogError("LocalNavMeshBuilder: the box size " + m_Size.ToString() +
                            " is not positive on every axis; no navigation mesh is built");
        sizeWarned_ = true;
        // An empty operation counts as done, so KeepBuilding does not hang and tests the size
        // again on its next pass.
        m_Operation = AsyncOperation{};
        return;
    }
    NavMeshSourceTag::Collect(m_Sources);
    const NavMeshBuildSettings defaultBuildSettings = NavMesh::GetSettingsByID(0);
    const Bounds bounds = QuantizedBounds();
    if (asyncUpdate)
        m_Operation = NavMeshBuilder::UpdateNavMeshDataAsync(m_NavMesh, defaultBuildSettings,
                                                             m_Sources, bounds);
    else
        NavMeshBuilder::UpdateNavMeshData(m_NavMesh, defaultBuildSettings, m_Sources, bounds);
}

Bounds LocalNavMeshBuilder::QuantizedBounds() const {
    const Vector3 center = m_Tracked ? m_Tracked->position() : transform()->position();
    // A size of 80 gives steps of 8: a tracked x of 21 puts the centre at 16, where it stays until
    // x reaches 24.
    return Bounds(Quantize(center, kQuantStep * m_Size), m_Size);
}

Vector3 LocalNavMeshBuilder::Quantize(Vector3 v, Vector3 quant) {
    Vector3 out = v;
    for (int axis = 0; axis < 3; ++axis) {
        // floor keeps the steps even across zero: -1 by 8 gives -8, not 0. NAN sends a zero quant
        // to the error branch below.
        const float q = quant[axis] != 0.0f ? quant[axis] * std::floor(v[axis] / quant[axis]) : NAN;
        if (std::isfinite(q)) {
            out[axis] = q;
        } else if (!quantizeWarned) {
            quantizeWarned = true;
            Debug::LogError("LocalNavMeshBuilder: cannot quantise " + v.ToString() + " by " +
                            quant.ToString() + "; the axis keeps its value");
        }
    }
    return out;
}

void LocalNavMeshBuilder::OnDrawGizmosSelected() const {
    const Bounds bounds = QuantizedBounds();
    Gizmos::color = Color::yellow;
    Gizmos::DrawWireCube(bounds.center, bounds.size());
}
