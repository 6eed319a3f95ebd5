// Gizmos and debug lines: drawing that an editor shows while the game runs in it (rays, lines,
// boxes, spheres, preview paths). The game never runs inside an editor here (Application::isEditor
// is false), so every call is accepted and draws nothing; components keep their preview code
// exactly as written. Debug::DrawLine and Debug::DrawRay (platform/Core/Log.h) are the same.
#pragma once

#include "platform/Math/Color.h"
#include "platform/Math/Vector3.h"

struct Gizmos {
    // The colour of the next shapes; reset at every Engine::Init.
    static Color color;

    static void DrawLine(const Vector3& /*from*/, const Vector3& /*to*/) {}
    static void DrawRay(const Vector3& /*from*/, const Vector3& /*direction*/) {}
    static void DrawSphere(const Vector3& /*centre*/, float /*radius*/) {}
    static void DrawWireSphere(const Vector3& /*centre*/, float /*radius*/) {}
    static void DrawCube(const Vector3& /*centre*/, const Vector3& /*size*/) {}
    static void DrawWireCube(const Vector3& /*centre*/, const Vector3& /*size*/) {}
};
